#pragma once
// A hero's straight shot: like StraightBullet, but it disappears at a collider tagged "Wall"
// without a hit effect (and without releasing marker or guide). Fire keeps the clock Init set.
#include "projectiles/DefaultBullet.h"

class PlayerBullet : public DefaultBullet {
public:
    void OnTriggerEnter(qm::Collider& other) override;
    void Fire(qm::Vec3 direction) override;
};
