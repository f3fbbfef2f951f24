/*
 * Runs a combatant's life from rental to death. InitActor looks up the components and refills the
 * stats, and after that changes of behaviour go through SetState, which records the state and
 * calls its handler, mostly to play an animation. Animation events come back through the
 * OnAniEvent methods and close an attack, which starts the pause held in _waitingAttack. BeHit
 * lowers the health and enters Die at zero, while Push takes the actor through CC and back to
 * Idle. Many handlers are empty here and wait for a subclass to fill them.
 */
#include "actors/Actor.h"

#include <cmath>

#include "battle/ActorManager.h"
#include "battle/HpBar.h"
#include "battle/MNUi.h"
#include "core/AniEventSender.h"
#include "core/EffectPool.h"
#include "core/VfxEffect.h"
#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/navigation/DestinationSetter.h"
#include "engine/navigation/PathFollower.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

QM_REGISTER_COMPONENT(Actor);

// Components found by InitActor, the current target, the HP bar and running routines or tweens are
// not visited: they belong to one life and are set at run time.
void Actor::visit(qm::FieldVisitor& v) {
    v.Enum("_playerType", _playerType, kPlayerTypeNames);
    v.Enum("_unitType", _unitType, kUnitTypeNames);
    v.Enum("_allianceType", _allianceType, kAllianceTypeNames);
    v.Enum("_actorState", _actorState, kActorStateNames);
    v.Field("_idx", _idx);
    v.Field("_attackSpeed", _attackSpeed);
    v.Field("_maxAttackSpeed", _maxAttackSpeed);
    v.Field("_attackDelay", _attackDelay);
    v.Field("_maxAttackDelay", _maxAttackDelay);
    v.Field("_attackPower", _attackPower);
    v.Field("_maxAttackPower", _maxAttackPower);
    v.Field("_moveSpeed", _moveSpeed);
    v.Field("_maxMoveSpeed", _maxMoveSpeed);
    v.Field("_attackRange", _attackRange);
    v.Field("_maxAttackRange", _maxAttackRange);
    v.Field("_recognitionRange", _recognitionRange);
    v.Field("_hp", _hp);
    v.Field("_hpMax", _hpMax);
    v.Field("_waitingAttack", _waitingAttack);
    v.Ref("_anim", _anim);
    v.Ref("_aniEventSender", _aniEventSender);
    v.Field("_bodyRadius", _bodyRadius);
    v.Ref("_attackEffect", _attackEffect);
    v.Field("_isImmortal", _isImmortal);
    v.Field("_destPosition", _destPosition);
    v.Field("_skillTimer", _skillTimer);
    v.Field("_maxSkillTimer", _maxSkillTimer);
}

void Actor::InitActor() {
    _rbody.Reset(GetComponent<qm::PhysicsBody>());
    _aiPath.Reset(GetComponent<qm::PathFollower>());
    _aiDestination.Reset(GetComponent<qm::DestinationSetter>());
    if (AniEventSender* sender = _aniEventSender.Get()) sender->AddReceiver(this);
    // A pooled actor may come back from a life that ended mid-pause or mid-knockback: the pause
    // routine died with the deactivation (leaving the flag set) and the knockback tween would
    // still carry it off and reset its state. Neither may leak into the new life.
    _waitingAttack = false;
    _knockBackSeq.Kill();
    SetState(ActorState::Idle);
    // The current values are copied from the maxima, so a subclass has to set its maxima before
    // this runs. Changes made to the current values in the last life are wiped here.
    _moveSpeed = _maxMoveSpeed;
    _attackSpeed = _maxAttackSpeed;
    _attackDelay = _maxAttackDelay;
    _attackPower = _maxAttackPower;
    _attackRange = _maxAttackRange;
    _hp = _hpMax;
}

void Actor::Tick() {}

// The result says whether the hit landed on a living actor: false only if it was dead already,
// true for an immortal one that lost nothing and for the killing hit itself.
bool Actor::BeHit(float damage, Actor* /*attacker*/) {
    if (IsDead()) return false;
    if (_isImmortal) return true;
    // The damage loses its fraction, so 10.9 takes 10 and 0.9 takes nothing. Health stops at 0.
    _hp = std::fmax(_hp - std::trunc(damage), 0.f);
    if (IsDead()) {
        // Die is entered before the handlers run, so they see an actor with its target cleared.
        // Later hits return at the first check, which keeps the event to one call per death.
        SetState(ActorState::Die);
        DieEventHandler.Invoke(this);
    }
    return true;
}

// An actor not yet initialised has zero health and so counts as dead.
bool Actor::IsDead() const { return _hp <= 0.f; }

void Actor::SetState(ActorState state) {
    if (state == _actorState) return;
    // The state is stored before its handler runs because a handler may change it again: EndAttack
    // calls SetState(Idle) from inside, and Idle is what remains afterwards.
    _actorState = state;
    switch (state) {
        case ActorState::Idle: SetIdle(); break;
        case ActorState::BeginAttack: SetBeginAttack(); break;
        case ActorState::EndAttack: SetEndAttack(); break;
        case ActorState::BeginMove: SetBeginMove(); break;
        case ActorState::EndMove: SetEndMove(); break;
        case ActorState::MoveAttack:
        case ActorState::SearchActor:
        case ActorState::Hit: break;
        case ActorState::Die: SetDie(); break;
        case ActorState::Waiting: SetAnim("Idle"); break;
        case ActorState::CC: SetCC(); break;
        case ActorState::Roll: SetAnim("Dash"); break;
        case ActorState::SubAttak_Idle: SetAnim("Attack_Idle"); break;
        case ActorState::SubAttak_Run: SetAnim("Attack_Run"); break;
        case ActorState::Skill: SetAnim("Skill"); break;
    }
}

void Actor::SetAnim(const std::string& name) {
    if (name.empty()) return;
    qm::Animator* anim = _anim.Get();
    if (!anim) {
        qm::Log::Error("애니메니션 컴포넌트 추가 하세요");
        return;
    }
    // Out of death nothing blends: a rented actor must leave the "Dead" pose at once.
    if (anim->CurrentStateName() == "Dead") {
        anim->Play(name);
        return;
    }
    if (gameObject().activeInHierarchy()) anim->CrossFade(name, 0.01f);
}

void Actor::SetIdle() { SetAnim("Idle"); }

void Actor::SetMove() {}

void Actor::LookTarget() {
    if (!_goTarget) return;
    // _goTarget only decides whether to turn; the point faced is _destPosition. Height is removed
    // so the actor stays upright, and a point straight above or below leaves the rotation as it
    // was.
    qm::Vec3 d = qm::Normalized(_destPosition - transform().position());
    d.y = 0.f;
    _direction = d;
    if (qm::SqrMagnitude(_direction) > 0.f) transform().SetRotation(qm::LookRotation(_direction));
}

void Actor::SetBeginAttack() {
    LookTarget();
    SetAnim("Attack");
}

void Actor::SetEndAttack() {
    if (IsDead()) return;
    SetState(ActorState::Idle);
    AttackDelayCheck();
}

void Actor::AttackDelayCheck() {
    // The old pause is stopped first, otherwise its end would clear _waitingAttack in the middle
    // of the new one.
    StopRoutine(_attackDelayIenu);
    _attackDelayIenu = StartRoutine(AttackDelay());
}

qm::Routine Actor::AttackDelay() {
    _waitingAttack = true;
    // The wait varies by one percent either way: a delay of 2 lasts between 1.98 and 2.02.
    const float spread = 0.01f * _attackDelay;
    co_await qm::Wait(_attackDelay + qm::Random::RandomFloat(-spread, spread));
    _waitingAttack = false;
}

// An actor whose speed has been set to 0 stands in Idle here instead of running on the spot.
void Actor::SetBeginMove() { SetAnim(_moveSpeed != 0.f ? "Run" : "Idle"); }

void Actor::SetEndMove() {}

void Actor::SetDie() {
    _goTarget.Reset();
    SetAnim("Dead");
}

void Actor::SetCC() { SetAnim("Idle"); }

void Actor::SetAttack() {}

void Actor::OnAniEvent_AttackBegin() { SetAttack(); }
void Actor::OnAniEvent_Attack() {}
void Actor::OnAniEvent_AttackEnd() {
    // An attack clip can still report its end after death, and without the check that would
    // overwrite Die.
    if (!IsDead()) SetState(ActorState::EndAttack);
}
void Actor::OnAniEvent_SkillBegin() {}
void Actor::OnAniEvent_Skill() {}
void Actor::OnAniEvent_SkillEnd() {}

VfxEffect* Actor::CreateAttackEffect(qm::Vec3 pos, const std::string& vfxName) {
    if (vfxName.empty()) return nullptr;
    auto* pool = EffectPool::Instance();
    VfxEffect* effect = pool ? pool->RentalObject(vfxName) : nullptr;
    if (!effect) return nullptr;
    effect->Init();
    // Position and scale are reset here, so a caller that wants another size or parent sets it on
    // the returned effect.
    effect->transform().SetLocalPosition(pos);
    effect->transform().SetLocalScale(qm::Vec3(1.f));
    return effect;
}

void Actor::SetSearchActor() {}

Actor* Actor::SearchEnemy() {
    ActorManager* manager = ActorManager::Instance();
    if (!manager) return nullptr;
    return manager->GetNearstEnemy(_allianceType, transform().position(), _recognitionRange, this);
}

void Actor::UpdateAttackEffect(bool) {}
void Actor::UpdateGunEffect(bool) {}
void Actor::AttackStopCorutine() {}

void Actor::Knockback(qm::Vec3 attacker, float magnitude, bool ratation) {
    Push(attacker, magnitude, ratation, PushKind::Jump);
}

void Actor::HitKnockback(qm::Vec3 attacker, float magnitude, bool ratation) {
    Push(attacker, magnitude, ratation, PushKind::Slide);
}

void Actor::Push(qm::Vec3 attacker, float magnitude, bool ratation, PushKind kind) {
    // The crystal stands like a boss: a monster's splash pushes every player-side actor near it,
    // and would lift the crystal off its spot to height 1 and put it in CC, which a building with
    // no animator cannot show (each state change logged the missing-animator error); bursts
    // beside it carried it off the field, and the monsters after it off the nav mesh.
    if (_unitType == UnitType::Boss || _unitType == UnitType::Cristal) return;
    SetState(ActorState::CC);
    qm::Transform& t = transform();
    const qm::Vec3 position = t.position();
    const qm::Vec3 d = qm::Normalized(position - attacker);
    const qm::Vec3 start(position.x, 1.f, position.z);
    // With d at (0.6, 0, 0.8), a roll of 3 and a magnitude of 2, the push is (3.6, 0, 4.8), a
    // length of 6.
    const qm::Vec3 push = qm::Vec3(d.x, 0.f, d.z) * static_cast<float>(qm::Random::RandomInt(2, 5)) * magnitude;
    qm::Vec3 destination = start + push;

    qm::RaycastHit hit;
    // A wall nearer than the landing point cuts the push short at the wall. An actor standing
    // exactly on the attacker's position has no direction, so no ray is cast and it is not moved
    // sideways.
    if (qm::SqrMagnitude(d) > 0.f && qm::Physics::Raycast(position, d, hit, qm::PhysicsWorld::kUnlimited, _wallMask) &&
        qm::Distance(position, destination) > qm::Distance(position, hit.point)) {
        destination = qm::Vec3(hit.point.x, 1.f, hit.point.z);
    }

    // A sequence from an earlier knockback is left to run, as it always was.
    _knockBackSeq = qm::Tweens::NewSequence();
    _knockBackSeq.SetUpdate(qm::UpdateMode::Fixed);
    qm::Tween move = kind == PushKind::Jump
                         ? qm::Tweens::Jump(t, destination, qm::Random::RandomFloat(0.5f, 1.f) * magnitude, 1, 0.5f)
                         : qm::Tweens::Move(t, destination, 0.3f);
    // The tween can outlive the actor, so the callback holds a handle and does nothing once that
    // is empty.
    qm::Handle<Actor> self(this);
    move.SetEase(qm::Ease::Linear).SetUpdate(qm::UpdateMode::Fixed).OnComplete([self] {
        if (Actor* a = self.Get()) a->SetState(ActorState::Idle);
    });
    _knockBackSeq.Append(move);
    // No caller asks for the turn; when asked, the actor swings round to face the attacker.
    const qm::Vec3 back(-d.x, 0.f, -d.z);
    if (ratation && qm::SqrMagnitude(back) > 0.f) {
        const qm::Vec3 euler = qm::QuatToEuler(qm::LookRotation(qm::Normalized(back)));
        _knockBackSeq.Join(qm::Tweens::LocalRotate(t, euler, 0.5f).SetEase(qm::Ease::Linear).SetUpdate(qm::UpdateMode::Fixed));
    }
}

// The base Tick does not call this, so the timer advances only when a subclass or another caller
// runs it each frame.
void Actor::SkillCool() {
    _skillTimer += qm::Time::DeltaTime();
    if (_skillTimer >= _maxSkillTimer) {
        _skillTimer = 0.f;
        SetSkill();
    }
}

void Actor::SetSkill() {
    StopRoutine(_skillCorutine);
    _skillCorutine = StartRoutine(OnSkill());
}

qm::Routine Actor::OnSkill() { co_return; }

void Actor::CreateHp() {
    auto* pool = EffectPool::Instance();
    VfxEffect* effect = pool ? pool->RentalObject("UIPlayerHp") : nullptr;
    if (!effect) return;
    MNUi* ui = MNUi::Instance();
    effect->gameObject().SetParent(ui ? ui->_trHpBarParent.Get() : nullptr, false);
    effect->transform().SetLocalScale(qm::Vec3(0.5f));
    _hpBar.Reset(effect->GetComponent<HpBar>());
    if (HpBar* bar = _hpBar.Get()) bar->SetValue(_hp, _hpMax);
    // Placed at once, so the bar does not wait for the next follow call to reach its actor.
    FollowHp();
}

void Actor::FollowHp() {
    HpBar* bar = _hpBar.Get();
    MNUi* ui = MNUi::Instance();
    qm::Camera* camera = ui ? ui->_camera.Get() : nullptr;
    if (!bar || !camera) return;
    const qm::Vec3 p = transform().position();
    // The followed point is at height 3 whatever the actor's own height, so a knockback jump does
    // not lift the bar.
    bar->Follow(*camera, qm::Vec3(p.x, 0.f, p.z) + qm::Vec3(0.f, 3.f, 0.f));
}

void Actor::UpdateHp() {
    if (HpBar* bar = _hpBar.Get()) bar->SetValue(_hp, _hpMax);
}

// The share of the cooldown still to run: a timer of 0.75 out of 3 gives 0.75. _maxSkillTimer must
// not be 0.
float Actor::CalculateSkillCool() { return 1.f - _skillTimer / _maxSkillTimer; }

void Actor::HpUpAbility(float value, int level) {
    // Each call adds to the present maximum: level 3 with a value of 12.5 takes 100 to 137.5,
    // stored as 137. Current health and the bar are left alone.
    _hpMax = std::trunc(static_cast<float>(level) * value + _hpMax);
}
