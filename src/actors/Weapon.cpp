/*
 * Turns an actor's attack animation events into close-combat hits. OnCreate finds the owner and
 * the collider, OnStart subscribes to the owner's event sender, and the events then switch the
 * collider whose contacts OnTriggerEnter turns into damage. Attack power is read at contact, so an
 * upgrade counts from the next hit.
 */
#include "actors/Weapon.h"

#include "actors/Actor.h"
#include "core/AniEventSender.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

QM_REGISTER_COMPONENT(Weapon);

void Weapon::visit(qm::FieldVisitor& v) {
    v.Field("_hasKnockback", _hasKnockback);
    v.Field("_knockbackPower", _knockbackPower);
}

void Weapon::OnCreate() {
    _actor.Reset(GetComponentInParent<Actor>());
    _collider.Reset(GetComponent<qm::Collider>());
    if (qm::Collider* c = _collider.Get()) c->SetEnabled(false);
}

void Weapon::OnStart() {
    Actor* owner = _actor.Get();
    if (!owner) return;
    AniEventSender* sender = owner->_aniEventSender.Get();
    // Without a sender the weapon is not subscribed, so no animation event opens its collider.
    if (!sender) {
        qm::Log::Info(owner->gameObject().name);
        return;
    }
    sender->AddReceiver(this);
}

void Weapon::OnTriggerEnter(qm::Collider& other) {
    Actor* owner = _actor.Get();
    Actor* victim = other.gameObject().GetComponent<Actor>();
    // Sides are compared for inequality only, so a Natural actor can be hit by either side, while
    // the owner itself is passed over.
    if (!owner || !victim || victim->_allianceType == owner->_allianceType) return;
    if (_hasKnockback) {
        const qm::Vec3 p = owner->transform().position();
        victim->Knockback(qm::Vec3(p.x, 0.f, p.z), _knockbackPower, false);
    }
    victim->BeHit(owner->_attackPower, owner);
}

void Weapon::OnTriggerStay(qm::Collider&) {}

void Weapon::OnAniEvent_AttackBegin() {}
// Goes through the virtual call, so a subclass that overrides OnAniEvent_WeaponOn also changes
// what the attack event does.
void Weapon::OnAniEvent_Attack() { OnAniEvent_WeaponOn(); }
void Weapon::OnAniEvent_AttackEnd() { OnAniEvent_WeaponOff(); }
void Weapon::OnAniEvent_SkillBegin() {}
void Weapon::OnAniEvent_Skill() {}
void Weapon::OnAniEvent_SkillEnd() {}

void Weapon::OnAniEvent_WeaponOn() {
    if (qm::Collider* c = _collider.Get()) c->SetEnabled(true);
}

void Weapon::OnAniEvent_WeaponOff() {
    if (qm::Collider* c = _collider.Get()) c->SetEnabled(false);
}
