#include "projectiles/InsideDamageBullet.h"

#include "actors/Actor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

QM_REGISTER_COMPONENT(InsideDamageBullet);

void InsideDamageBullet::OnTriggerEnter(qm::Collider& /*other*/) {}

void InsideDamageBullet::OnTriggerStay(qm::Collider& other) {
    Actor* actor = other.gameObject().GetComponent<Actor>();
    if (actor && actor->_allianceType != _allianceType) SetDamage(actor);
}

void InsideDamageBullet::Fire(qm::Vec3 /*v*/) {}

void InsideDamageBullet::SetDamage(Actor* /*target*/) {
    // StateEffectManager.AddEffect(target, DeBuff, Burn, 1 s, no icon, no text, _attackPower,
    // 0, 0, 0, isView true) belongs here once status effects (StateEffect) exist; Burn has no
    // effect class, so even then the request changes nothing.
}
