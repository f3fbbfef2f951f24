#pragma once
// A black-hole shot: flies level (its direction flattened) at 2.98 x _bulletSpeed, passes
// through everything, and when its clock runs out leaves a black hole where it is: the bullet
// template named by _hitEffectName (a BlackDefaultBullet), armed for 0.5 s with splash range 2.
#include "projectiles/DefaultBullet.h"

class BlackHoleBullet : public DefaultBullet {
public:
    static constexpr float kSpeedFactor = 2.98f;
    static constexpr float kHoleSeconds = 0.5f;
    static constexpr float kHoleSplash = 2.f;

    void OnTriggerEnter(qm::Collider& other) override;
    void Fire(qm::Vec3 direction) override;
    // No hit visual and no marker release: the hole is what it leaves.
    void OnFinish() override;
};
