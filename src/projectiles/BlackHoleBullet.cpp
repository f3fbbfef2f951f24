/*
 * Keeps the base clock but replaces contact, launch and ending. Expiry in Move leads to OnFinish,
 * which rents the hole from the pool that also takes this shot back, and passes on its side,
 * target and shooter.
 */
#include "projectiles/BlackHoleBullet.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "projectiles/BulletPool.h"
#include "units/Guide2D.h"

QM_REGISTER_COMPONENT(BlackHoleBullet);

void BlackHoleBullet::OnTriggerEnter(qm::Collider& /*other*/) {}

void BlackHoleBullet::Fire(qm::Vec3 direction) {
    DefaultBullet::Fire(direction);
    if (!_rbody) return;
    _rbody->SetVelocity(qm::Vec3(0.f));
    // Flattened but not renormalised: a shot aimed up or down flies slower along the ground.
    _rbody->SetVelocity(qm::Vec3(direction.x, 0.f, direction.z) * _bulletSpeed * kSpeedFactor);
}

void BlackHoleBullet::OnFinish() {
    auto* pool = BulletPool::Instance();
    if (!_hitEffectName.empty()) {
        if (DefaultBullet* hole = pool->RentalObject(_hitEffectName)) {
            hole->transform().SetPosition(transform().position());
            hole->transform().SetRotation(qm::Quat(1.f, 0.f, 0.f, 0.f));
            hole->Init(_allianceType, _target.Get(), 0.f, 0.f, _myActor.Get(), kHoleSeconds, kHoleSplash, nullptr);
        }
    }
    pool->ReturnObject(this);
    if (Guide2D* guide = _guide2D.Get()) guide->Hide();
    _guide2D = nullptr;
}
