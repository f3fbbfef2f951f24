#pragma once
// Base of every combatant (heroes, monsters, the crystal): stats as current/maximum pairs, the
// small state machine whose states play named animation states, the death callback, and the
// mechanics subclasses reuse — taking a hit, the pause after an attack, knockback, the nearest
// enemy search, the skill timer and the screen-space HP bar.
//
// Pooled: constructed once (state Waiting) and set up again by InitActor at every rental.
#include <cstdint>
#include <string>

#include "actors/ActorTypes.h"
#include "actors/PlayerTypes.h"
#include "core/IAniEventReceiver.h"
#include "engine/core/Math.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Delegate.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Sequence.h"

class AniEventSender;
class HpBar;
class VfxEffect;
namespace qm {
class Animator;
class DestinationSetter;
class GameObject;
class PathFollower;
class PhysicsBody;
}  // namespace qm

class Actor : public qm::Component, public IAniEventReceiver {
public:
    PlayerType _playerType = PlayerType::Main;  // heroes only
    UnitType _unitType = UnitType::Basic;
    AllianceType _allianceType = AllianceType::Natural;
    ActorState _actorState = ActorState::Waiting;
    int _idx = 0;  // spec row (HeroSpec or MonsterSpec); the crystal has 0

    float _attackSpeed = 0.f;
    float _maxAttackSpeed = 0.f;
    float _attackDelay = 0.f;
    float _maxAttackDelay = 0.f;
    float _attackPower = 0.f;
    float _maxAttackPower = 0.f;
    float _moveSpeed = 0.f;
    float _maxMoveSpeed = 3.f;
    float _attackRange = 0.f;
    float _maxAttackRange = 0.f;
    float _recognitionRange = 0.f;
    float _hp = 0.f;
    float _hpMax = 0.f;
    bool _waitingAttack = false;  // true while the pause after an attack runs

    qm::Handle<qm::Animator> _anim;
    qm::Handle<AniEventSender> _aniEventSender;

protected:
    qm::Vec3 _direction{0.f};  // facing or moving direction kept by subclasses

public:
    float _bodyRadius = 0.f;                  // attackers stop this far short of the centre
    qm::Handle<qm::GameObject> _attackEffect; // attack volume or effect switched by subclasses
    qm::Handle<qm::PhysicsBody> _rbody;       // found at InitActor
    bool _isImmortal = false;                 // hits are absorbed while set
    qm::Delegate<void(Actor*)> DieEventHandler;
    qm::Vec3 _destPosition{0.f};
    qm::Handle<Actor> _goTarget;
    qm::Handle<qm::PathFollower> _aiPath;  // found at InitActor

private:
    qm::Sequence _knockBackSeq;

public:
    qm::Handle<qm::DestinationSetter> _aiDestination;  // found at InitActor
    float _skillTimer = 0.f;
    float _maxSkillTimer = 3.f;
    qm::RoutineHandle _skillCorutine;
    qm::Handle<HpBar> _hpBar;
    qm::RoutineHandle _attackDelayIenu;

    // Layer 12: the layers that stop a knockback.
    static constexpr uint32_t _wallMask = 4096;

    void visit(qm::FieldVisitor& v) override;

    virtual void InitActor();

protected:
    void Tick() override;

public:
    virtual bool BeHit(float damage, Actor* attacker);
    virtual bool IsDead() const;
    virtual void SetAnim(const std::string& name);
    virtual void SetMove();
    virtual void LookTarget();
    virtual void SetBeginAttack();
    virtual void SetEndAttack();
    virtual qm::Routine AttackDelay();
    virtual void SetBeginMove();
    virtual void SetEndMove();
    virtual void SetDie();
    virtual void SetCC();
    virtual void SetAttack();
    void OnAniEvent_AttackBegin() override;
    void OnAniEvent_Attack() override;
    void OnAniEvent_AttackEnd() override;
    void OnAniEvent_SkillBegin() override;
    void OnAniEvent_Skill() override;
    void OnAniEvent_SkillEnd() override;
    virtual VfxEffect* CreateAttackEffect(qm::Vec3 pos, const std::string& vfxName);
    virtual void SetSearchActor();
    virtual Actor* SearchEnemy();
    virtual void UpdateAttackEffect(bool isOn);
    virtual void UpdateGunEffect(bool isOn);
    virtual void AttackStopCorutine();
    virtual void SkillCool();
    virtual qm::Routine OnSkill();
    virtual void CreateHp();

protected:
    virtual void FollowHp();

public:
    virtual void UpdateHp();
    virtual float CalculateSkillCool();
    virtual void HpUpAbility(float value, int level);

    void SetState(ActorState state);
    void SetIdle();
    void AttackDelayCheck();
    // Push the actor away from `attacker` (bosses and the crystal stand).
    void Knockback(qm::Vec3 attacker, float magnitude, bool ratation);
    void HitKnockback(qm::Vec3 attacker, float magnitude, bool ratation);
    void SetSkill();

private:
    enum class PushKind { Jump, Slide };
    void Push(qm::Vec3 attacker, float magnitude, bool ratation, PushKind kind);
};
