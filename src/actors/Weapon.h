#pragma once
// A close-combat hit volume on a child of an actor (a sword, a claw). Its trigger collider is off
// except in the hit window of an attack: on at the attack's hit event, off at the attack's end.
// Every enemy actor touched while it is on takes the owner's attack power, knocked back first
// if the weapon says so. One hit per contact: staying inside does nothing more.
#include "core/IAniEventReceiver.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class Actor;
namespace qm {
class Collider;
}

class Weapon : public qm::Component, public IAniEventReceiver {
protected:
    qm::Handle<Actor> _actor;         // nearest Actor on this object or its ancestors
    qm::Handle<qm::Collider> _collider;  // the trigger collider on this object

public:
    bool _hasKnockback = false;
    float _knockbackPower = 1.f;

    void visit(qm::FieldVisitor& v) override;
    void OnCreate() override;
    void OnStart() override;

protected:
    void OnTriggerEnter(qm::Collider& other) override;
    void OnTriggerStay(qm::Collider& other) override;

public:
    void OnAniEvent_AttackBegin() override;
    void OnAniEvent_Attack() override;
    void OnAniEvent_AttackEnd() override;
    void OnAniEvent_SkillBegin() override;
    void OnAniEvent_Skill() override;
    void OnAniEvent_SkillEnd() override;
    virtual void OnAniEvent_WeaponOn();
    virtual void OnAniEvent_WeaponOff();
};
