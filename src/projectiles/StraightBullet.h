#pragma once
// Flies along the fired direction at _bulletSpeed units per second; the physics engine moves it.
// Ends by the clock or on its first enemy contact; walls do not stop it here.
#include "projectiles/DefaultBullet.h"

class StraightBullet : public DefaultBullet {
public:
    void Fire(qm::Vec3 direction) override;
};
