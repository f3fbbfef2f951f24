#pragma once
// A thrown mine: Fire's vector is its velocity itself. It bursts when its clock runs out or on
// its first enemy contact (that enemy takes the contact hit, then the burst with the rest): each
// enemy within _splashRange is hit for _attackPower, then pushed away from a random ring point.
#include "projectiles/DefaultBullet.h"

class MineBullet : public DefaultBullet {
public:
    void Fire(qm::Vec3 velocity) override;
    void OnFinish() override;
};
