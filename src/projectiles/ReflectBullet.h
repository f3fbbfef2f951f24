#pragma once
// A bouncing shot: flies along its own facing (Fire's vector is ignored), at 10 x _bulletSpeed
// until the first physics step and 2.98 x _bulletSpeed after; each solid contact with a "Wall"
// turns it to the reflected heading and counts. When the count reaches _maxBouneCount the count
// restarts at 0 and the shot finishes; enemies take the base contact hit through its trigger.
//
// The count lives on the bullet object across flights (Init and Fire leave it): a new bullet
// starts at 1 and finishes at its second wall, one that ended by the count starts at 0 and
// finishes at its third. The template needs a trigger for enemies and a solid collider for walls.
#include "projectiles/DefaultBullet.h"

namespace qm {
struct Collision;
}

class ReflectBullet : public DefaultBullet {
public:
    static constexpr float kLaunchFactor = 10.f;
    static constexpr float kFlightFactor = 2.98f;

    qm::Vec3 _inNormal{0.f};  // not used
    int _hitCount = 1;
    int _maxBouneCount = 3;
    // The heading being reflected: the firing velocity, then each bounce's new heading.
    qm::Vec3 lastFrameVelocity{0.f};

    void visit(qm::FieldVisitor& v) override;
    void Fire(qm::Vec3 ignored) override;
    void PhysicsTick() override;
    void OnCollisionEnter(const qm::Collision& collision) override;
    void GetBounceVec(const qm::Collision& collision);
    void Bounce(qm::Vec3 collisionNormal);
};
