/*
 * Runs a hero in two loops that share _goTarget. Tick counts the main hero's skill or, for a sub
 * hero, picks the state from its path follower and deals chip damage, then looks for a target.
 * PhysicsTick turns the main hero's stick input into movement and state through SetMove. The
 * search comes last in Tick, so a sub hero acts on the target found on an earlier tick. InitActor
 * has to load the base values first, because the attack upgrades are computed from them.
 */
#include "actors/PlayerActor.h"

#include <cmath>

#include "abilities/TiggerEffect.h"
#include "battle/ActorManager.h"
#include "battle/HpBar.h"
#include "core/AniEventSender.h"
#include "core/EffectPool.h"
#include "core/VfxEffect.h"
#include "data/HeroSpec.h"
#include "data/SpecManager.h"
#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/navigation/DestinationSetter.h"
#include "engine/navigation/PathFollower.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "lobby/CharacterManager.h"

QM_REGISTER_COMPONENT(PlayerActor);

namespace {
// An exact test is enough: SetMove turns tiny stick input into a true zero vector first.
bool IsZero(const qm::Vec3& v) { return qm::SqrMagnitude(v) == 0.f; }
}  // namespace

void PlayerActor::visit(qm::FieldVisitor& v) {
    Actor::visit(v);
    v.Enum("_attacktype", _attacktype, kAttackTypeNames);
    v.Ref("_gunAttackEffect", _gunAttackEffect);
    v.Field("_hitVFX", _hitVFX);
    v.Field("_isDash", _isDash);
    v.Field("subAttackTimer", subAttackTimer);
    v.Ref("_effectPosParent", _effectPosParent);
    v.Ref("_renderer", _renderer);
    v.Field("_isSkillReady", _isSkillReady);
}

void PlayerActor::OnStart() {
    qm::Camera* camera = qm::Camera::main();
    qm::Vec3 forward = camera ? camera->transform().forward() : qm::kForward;
    // Dropping the height before normalising keeps steering level and at full length under a
    // tilted camera.
    forward.y = 0.f;
    _forward = qm::Normalized(forward);
    // A camera facing (0, 0, 1) gives (1, 0, 0).
    _right = qm::Vec3(_forward.z, 0.f, -_forward.x);  // a quarter turn about +y
}

// Needs both the spec row and the battle record. If either is missing it returns before
// Actor::InitActor, with no stats loaded and no HP bar created.
void PlayerActor::InitActor() {
    const HeroSpec* row = SpecManager::GetHeroSpec(_idx);
    const CharacterSpec* record = CharacterManager::GetCharacterSpec(_idx);
    if (!row || !record) {
        qm::Log::Error("hero " + std::to_string(_idx) + " has no spec row or battle record");
        return;
    }
    if (AniEventSender* sender = _aniEventSender.Get()) sender->AddReceiver(this);
    _maxMoveSpeed = row->MoveSpd;
    _maxAttackSpeed = record->ASPD;
    _maxAttackDelay = row->AtkDelay;
    _maxAttackPower = static_cast<float>(record->Atk);
    _maxAttackRange = row->Range;
    _recognitionRange = row->RecoRange;
    _hpMax = static_cast<float>(record->Hp);
    _maxSkillTimer = record->Skill;
    ActorManager* manager = ActorManager::Instance();
    // The timer lives on the manager, so each hero's initialisation writes the same shared value.
    if (manager) manager->_maxDodgeTimer = 0.7f;
    if (qm::Animator* anim = _anim.Get()) anim->SetFloat("Attack", _maxAttackSpeed);
    Actor::InitActor();
    if (qm::DestinationSetter* follow = _aiDestination.Get()) {
        Actor* leader = manager ? manager->_currentPlayer.Get() : nullptr;
        // With no leader the target is cleared, so a hero rented again does not keep following an
        // old one.
        follow->target.Reset(leader ? &leader->gameObject() : nullptr);
    }
    if (const qm::GameObject* effect = _attackEffect.Get()) {
        if (auto* zone = effect->GetComponent<TiggerEffect>()) zone->Init(this, 0.f);
    }
    CreateHp();
}

void PlayerActor::Tick() {
    if (IsDead()) return;
    // Without a path follower a hero counts as arrived, so a sub hero stands instead of running.
    const bool arrived = !_aiPath || _aiPath->reachedDestination();
    if (_playerType == PlayerType::Main) {
        SkillCool();
    } else if (!_goTarget) {
        UpdateGunEffect(false);
        SetState(arrived ? ActorState::Idle : ActorState::BeginMove);
    } else {
        UpdateGunEffect(true);
        LookTarget();
        SetState(arrived ? ActorState::SubAttak_Idle : ActorState::SubAttak_Run);
        SubAttack();
    }
    // No search during a dodge: the target found before it is kept.
    if (!_isDash) SetSearchActor();
}

void PlayerActor::PhysicsTick() {
    if (IsDead()) return;
    // Done before the next return so that the bar also tracks sub heroes and a dodging hero.
    FollowHp();
    if (_isDash || _playerType == PlayerType::Sub) return;
    if (!_movement) _movement = qm::Input::GetJoystick("Movement");
    // A missing joystick reads as no input; SetMove still runs, so the hero can attack standing
    // still.
    const float h = _movement ? _movement->Horizontal() : 0.f;
    const float v = _movement ? _movement->Vertical() : 0.f;
    _horizontal = h * _right;
    _vertical = v * _forward;
    SetMove();
}

void PlayerActor::SetMove() {
    const qm::Vec3 sum = _horizontal + _vertical;
    const float length = qm::Magnitude(sum);
    // Only the stick's direction counts: input (0.3, 0.4) has length 0.5 and is scaled up to 1.
    // The threshold avoids dividing by zero.
    const qm::Vec3 u = length < 0.00001f ? qm::Vec3(0.f) : sum / length;
    const float dt = qm::Time::DeltaTime();
    _direction = u * _moveSpeed * dt;
    if (!_goTarget) {
        UpdateAttackEffect(false);
        if (IsZero(_direction)) {
            SetState(ActorState::Idle);
            return;
        }
        SetState(ActorState::BeginMove);
    } else if (_attacktype == AttackType::Loop) {
        UpdateAttackEffect(true);
        SetState(ActorState::BeginAttack);
    } else {
        SetState(IsZero(_direction) ? ActorState::BeginAttack : ActorState::BeginMove);
    }
    // A zero _direction gives LookRotation no heading, so the hero keeps its place and facing.
    if (IsZero(_direction)) return;
    // The speed and the step both enter twice: the step is u × speed² × dt². The hero table's
    // MoveSpd values are tuned under this rule.
    qm::Transform& t = transform();
    // At speed 20 and dt 0.02, _direction has length 0.4 and the step is 0.16; at speed 40 the
    // step is 0.64.
    const qm::Vec3 position = t.position() + _direction * _moveSpeed * dt;
    // Turns by a share of the remaining angle: 0.4 of it at dt 0.02, and all of it from dt 0.05
    // up, where the cap stops overshoot.
    const qm::Quat rotation = glm::slerp(t.rotation(), qm::LookRotation(_direction), std::fmin(dt * 20.f, 1.f));
    t.SetPosition(position);
    t.SetRotation(rotation);
}

void PlayerActor::SetBeginAttack() { SetAnim("Attack"); }

// Heroes have no pause between attacks: the next state decision starts the next one.
void PlayerActor::SetEndAttack() {}

void PlayerActor::SetSearchActor() {
    _goTarget.Reset(SearchEnemy());
    Actor* target = _goTarget.Get();
    if (!target) return;
    const qm::Vec3 targetPosition = target->transform().position();
    const qm::Vec3 d = qm::Normalized(targetPosition - transform().position());
    // The near edge of the target's body: from the origin, a target at (10, 0, 0) with radius 1
    // gives (9, 0, 0). With no target the last point stays.
    _destPosition = targetPosition - d * target->_bodyRadius;
}

void PlayerActor::UpdateGunEffect(bool isOn) {
    qm::GameObject* effect = _gunAttackEffect.Get();
    if (effect && effect->activeSelf() != isOn) effect->SetActive(isOn);
}

void PlayerActor::UpdateAttackEffect(bool isOn) {
    qm::GameObject* effect = _attackEffect.Get();
    if (effect && effect->activeSelf() != isOn) effect->SetActive(isOn);
}

// Called by Tick only while a sub hero has a target. The timer restarts from zero, dropping any
// excess, so there are at most five hits a second, together about 1.5 times the attack power.
void PlayerActor::SubAttack() {
    subAttackTimer += qm::Time::DeltaTime();
    if (subAttackTimer < 0.2f) return;
    subAttackTimer = 0.f;
    if (Actor* target = _goTarget.Get()) {
        target->BeHit(_attackPower * 0.3f, this);
        CreateAttackEffect(target->transform().position(), "FX_Player_Hit_1");
    }
}

void PlayerActor::SkillCool() {
    _skillTimer += qm::Time::DeltaTime();
    // Once set, the flag stays until OnClickSkill clears it, however long the player waits.
    if (_maxSkillTimer <= _skillTimer) _isSkillReady = true;
}

void PlayerActor::OnClickSkill() {
    // A dead hero does nothing until it is rented again; the skill button stays bound to the last
    // hero when it falls (nobody takes the lead), so a press can still reach it.
    if (IsDead() || !_isSkillReady) return;
    SetSkill();
    _skillTimer = 0.f;
    _isSkillReady = false;
}

// Returns false only for a hero already dead; an immortal one returns true but loses nothing.
// Damage loses its fraction, so 7.9 takes 7 HP and 0.9 takes none. On death the state is set and
// the bar given back before DieEventHandler runs, so its listeners find _hpBar empty.
bool PlayerActor::BeHit(float damage, Actor* /*attacker*/) {
    if (IsDead()) return false;
    if (_isImmortal) return true;
    _hp = std::fmax(_hp - std::trunc(damage), 0.f);
    UpdateHp();
    if (IsDead()) {
        SetState(ActorState::Die);
        if (HpBar* bar = _hpBar.Get()) {
            if (auto* pool = EffectPool::Instance()) pool->ReturnObject(bar->GetComponent<VfxEffect>());
            // The bar goes back to the pool for another actor; this hero must not drive it.
            _hpBar.Reset();
        }
        DieEventHandler.Invoke(this);
    }
    return true;
}

void PlayerActor::AttackPowerUp(float value, int level) {
    // Computed from the base, not the current power, so level is the total level and a repeated
    // call does not stack: base 100, value 7.5, level 3 gives 122.
    _attackPower = std::trunc(static_cast<float>(level) * value + _maxAttackPower);
}

void PlayerActor::AttackPowerRangeUp(float value, int level) {
    _attackRange = static_cast<float>(level) * value + _maxAttackRange;
}

void PlayerActor::AttackSpeedUp(float value, int level) {
    _attackSpeed = static_cast<float>(level) * value + _maxAttackSpeed;
    // The animator holds its own copy of the speed, so it must be updated along with _attackSpeed.
    if (qm::Animator* anim = _anim.Get()) anim->SetFloat("Attack", _attackSpeed);
}

void PlayerActor::SkillCoolDown(float value, int level) { _maxSkillTimer -= static_cast<float>(level) * value; }
