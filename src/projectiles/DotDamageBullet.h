#pragma once
// A poison shot: flies at 2.98 x _bulletSpeed along the fired direction; on touching an actor of
// another side it finishes (hit effect) and requests the poison for _dotDuration instead of
// hitting. A wall takes it straight back to the pool, without a hit effect.
#include "projectiles/DefaultBullet.h"

class DotDamageBullet : public DefaultBullet {
public:
    static constexpr float kSpeedFactor = 2.98f;

    void OnTriggerEnter(qm::Collider& other) override;
    void Fire(qm::Vec3 direction) override;
    void SetDotDamage(Actor* target);
};
