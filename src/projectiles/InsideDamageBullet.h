#pragma once
// A burning zone shot: it does not move and does not hit; every physics step an actor of another
// side stays inside it, it requests a 1 s burn on that actor. It ends by the clock.
#include "projectiles/DefaultBullet.h"

class InsideDamageBullet : public DefaultBullet {
public:
    void OnTriggerEnter(qm::Collider& other) override;
    void OnTriggerStay(qm::Collider& other) override;
    void Fire(qm::Vec3 v) override;  // nothing, not even the clock (Init reset it)
    void SetDamage(Actor* target);
};
