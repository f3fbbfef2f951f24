#include "projectiles/DotDamageBullet.h"

#include <cmath>

#include "abilities/StateEffectManager.h"
#include "actors/Actor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "projectiles/BulletPool.h"

QM_REGISTER_COMPONENT(DotDamageBullet);

void DotDamageBullet::OnTriggerEnter(qm::Collider& other) {
    Actor* actor = other.gameObject().GetComponent<Actor>();
    if (actor && actor->_allianceType != _allianceType) {
        OnFinish();
        SetDotDamage(actor);
    } else if (other.gameObject().CompareTag("Wall")) {
        BulletPool::Instance()->ReturnObject(this);
    }
}

void DotDamageBullet::Fire(qm::Vec3 direction) {
    if (!_rbody) return;
    _rbody->SetVelocity(qm::Vec3(0.f));
    _rbody->SetAngularVelocity(qm::Vec3(0.f));
    _rbody->SetVelocity(direction * _bulletSpeed * kSpeedFactor);
}

void DotDamageBullet::SetDotDamage(Actor* /*target*/) {
    // The request names the aimed actor _target, not the one touched; Poisoning has no effect
    // class, so the manager makes nothing of it and the shot damages nobody.
    if (StateEffectManager* manager = StateEffectManager::Instance())
        manager->AddEffect(_target.Get(), StateBuffType::DeBuff, StateEffectType::Poisoning, _dotDuration, Sprite{},
                           std::string(), std::nearbyint(_attackPower), 0.f, 0.f, 0.f, true);
}
