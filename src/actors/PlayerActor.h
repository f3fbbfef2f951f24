#pragma once
// Base of the six hero kinds. The main hero is steered by the joystick "Movement" in the physics
// tick and attacks whenever it stands still next to a target; sub heroes follow the main hero
// with their path follower and chip at their target. Only the main hero counts its skill down.
// The actor manager picks the roles and applies level-up upgrades through the operations below.
#include <string>

#include "actors/Actor.h"

namespace qm {
class Joystick;
}  // namespace qm

class PlayerActor : public Actor {
public:
    AttackType _attacktype = AttackType::Basic;

protected:
    qm::Vec3 _horizontal{0.f};  // joystick sideways input as a world vector
    qm::Vec3 _vertical{0.f};    // joystick forward input as a world vector

private:
    qm::Vec3 _forward{0.f};  // camera forward on the ground plane, length 1
    qm::Vec3 _right{0.f};    // _forward turned 90 degrees about the vertical axis
    // The joystick "Movement" once found: the input service never drops a joystick, and looked up
    // by name every physics step it cost twice the steering itself. Asked again while absent.
    const qm::Joystick* _movement = nullptr;

public:
    qm::Handle<qm::GameObject> _gunAttackEffect;  // shown while a sub hero has a target
    std::string _hitVFX;                          // effect-pool key of the hit effect
    bool _isDash = false;                         // true during a dodge
    float subAttackTimer = 0.f;                   // time since the sub hero's last chip hit
    qm::Handle<qm::GameObject> _effectPosParent;  // attachment point for following effects
    qm::Handle<qm::GameObject> _renderer;         // the body copied by the dodge trail
    bool _isSkillReady = false;

    void visit(qm::FieldVisitor& v) override;
    void OnStart() override;

    void InitActor() override;

protected:
    void Tick() override;

public:
    bool BeHit(float damage, Actor* attacker) override;
    void SetMove() override;
    void SetBeginAttack() override;
    void SetEndAttack() override;
    void SetSearchActor() override;
    void UpdateAttackEffect(bool isOn) override;
    void UpdateGunEffect(bool isOn) override;
    void SkillCool() override;
    // CreateHp, FollowHp, UpdateHp, CalculateSkillCool and HpUpAbility are the Actor versions.

    void PhysicsTick() override;
    virtual void AttackPowerUp(float value, int level);
    virtual void AttackPowerRangeUp(float value, int level);
    virtual void AttackSpeedUp(float value, int level);
    virtual void SkillCoolDown(float value, int level);

    void SubAttack();
    void OnClickSkill();
};
