#include "projectiles/DotDamageBullet.h"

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
    // StateEffectManager.AddEffect(_target, DeBuff, Poisoning, _dotDuration, no icon, no text,
    // round-half-even(_attackPower), 0, 0, 0, isView true) belongs here once status effects
    // (StateEffect) exist. It names the aimed actor _target, not the one touched; Poisoning has
    // no effect class, so even then the shot damages nobody.
}
