/*
 * Carries a monster from its spec row to its death. InitActor loads the stats; after that the tick
 * searches for a target while the state is Idle or BeginMove, and the ground distance to a point
 * at the target's edge decides between chasing and attacking. BeHit works outside that loop: it
 * takes HP, reports the loss, replays the punch and, on the killing hit, leaves drops and raises
 * the death callback. Damage numbers and drops are rented from the EffectPool, and a failed rental
 * just shows nothing.
 */
#include "units/EnemyActor.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/MNUi.h"
#include "core/EffectPool.h"
#include "core/MGSound.h"
#include "core/VfxEffect.h"
#include "data/SpecManager.h"
#include "engine/animation/Animator.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/navigation/DestinationSetter.h"
#include "engine/navigation/PathFollower.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "lobby/CharacterManager.h"
#include "units/TxtDamage.h"

QM_REGISTER_COMPONENT(EnemyActor);

namespace {
constexpr float kSlowFactor = 0.3f;
const qm::Vec3 kHitPunch{0.f, -0.2f, 0.f};
constexpr float kHitPunchSeconds = 0.1f;
}  // namespace

void EnemyActor::visit(qm::FieldVisitor& v) {
    Actor::visit(v);
    v.Field("_experience", _experience);
    v.Ref("_renderer", _renderer);
    v.Field("_projectleSpeed", _projectleSpeed);
    v.Field("_sound", _sound);
}

void EnemyActor::InitActor() {
    const MonsterSpec* spec = SpecManager::GetMonsterSpec(_idx);
    if (!spec) {
        // A monster without its row has no stats to fight with; check-content reports the row.
        qm::Log::Error("MonsterSpec " + std::to_string(_idx) + " is missing for " + gameObject().name);
        // Leaving here also skips the base set-up and the path speed, so the monster keeps
        // whatever state it had before.
        return;
    }
    // The receiver registration is the Actor initialisation's (registering twice does nothing).
    _maxMoveSpeed = spec->MoveSpd;
    _maxAttackSpeed = spec->AtkSpd;
    _maxAttackDelay = spec->AtkDelay;
    _maxAttackPower = spec->Atk;
    _maxAttackRange = spec->Range;
    _projectleSpeed = spec->ProjectileSpd;
    _recognitionRange = spec->DetectRng;
    _hpMax = spec->HP;
    if (qm::Animator* anim = _anim.Get()) anim->SetFloat("Attack", spec->AtkSpd);
    // A pooled monster can return with this still set from its last life; in range it would then
    // stand Idle instead of starting an attack.
    _waitingAttack = false;
    // Runs after the stats are stored, because the base set-up fills the HP and needs this row's
    // maximum.
    Actor::InitActor();
    if (qm::PathFollower* path = _aiPath.Get()) path->maxSpeed = _maxMoveSpeed;
}

// In BeginMove the step follows the search even when the search has just switched to BeginAttack,
// so a monster without a path follower still moves in that frame. States other than these two are
// left alone, which keeps a running attack from being restarted.
void EnemyActor::Tick() {
    if (IsDead()) return;
    if (_actorState == ActorState::Idle) {
        SetSearchActor();
    } else if (_actorState == ActorState::BeginMove) {
        SetSearchActor();
        SetMove();
    }
}

void EnemyActor::SetSearchActor() {
    Actor* target = SearchEnemy();
    _goTarget.Reset(target);
    if (!target) return;  // a chaser keeps following the last target it was given
    if (qm::DestinationSetter* dest = _aiDestination.Get()) dest->target.Reset(&target->gameObject());

    const qm::Vec3 me = transform().position();
    const qm::Vec3 there = target->transform().position();
    // Aims at the near edge of the target's body, not its centre. With the monster at x = 0, a
    // target at x = 10 and a body radius of 1, the point is x = 9; an _attackRange of 2 is then
    // met once the monster reaches x = 7.
    _destPosition = there - qm::Normalized(there - me) * target->_bodyRadius;

    // The range test is on the ground plane, so a target on a ledge or in the air counts where it stands.
    const float ground = qm::Distance(qm::Vec3(me.x, 0.f, me.z), qm::Vec3(_destPosition.x, 0.f, _destPosition.z));
    qm::PathFollower* path = _aiPath.Get();
    if (ground <= _attackRange) {
        // A monster still waiting between attacks goes Idle, not BeginAttack. Idle keeps the tick
        // searching, so the attack starts on the first search after the wait flag clears, or the
        // chase resumes if the target has left.
        SetState(_waitingAttack ? ActorState::Idle : ActorState::BeginAttack);
        // Stops the follower for the whole attack: the tick does not search in attack states, so
        // canMove stays false until a later search finds the target out of range.
        if (path) path->canMove = false;
    } else {
        if (path) path->canMove = true;
        SetState(ActorState::BeginMove);
    }
}

void EnemyActor::SetMove() {
    if (_aiPath) return;  // the path follower does the moving
    if (IsDead()) return;
    qm::Transform& t = transform();
    const float dt = qm::Time::DeltaTime();
    _direction = qm::Normalized(_destPosition - t.position());
    const qm::Vec3 position = t.position() + _direction * _moveSpeed * dt;
    // Turns by a share of the remaining angle: at dt = 0.02 that is 6 percent per frame. The clamp
    // stops a frame longer than a third of a second from turning past the goal.
    const qm::Quat rotation = glm::slerp(t.rotation(), qm::LookRotation(_direction), std::clamp(dt * 3.f, 0.f, 1.f));
    t.SetPosition(position);
    t.SetRotation(rotation);
}

void EnemyActor::LookTarget() {
    if (!_goTarget) return;
    // Uses the point stored by the last search, so the facing does not follow a target that has
    // moved since. Clearing y keeps the monster upright when the target is higher or lower.
    qm::Vec3 d = qm::Normalized(_destPosition - transform().position());
    d.y = 0.f;
    _direction = d;
    transform().SetRotation(qm::LookRotation(_direction));
}

bool EnemyActor::BeHit(float damage, Actor* attacker) {
    if (IsDead()) return false;
    if (_isImmortal) return true;
    const float before = _hp;
    // Only whole points are taken and HP stops at 0: a hit of 7.9 takes 7, and a hit of 30 on 12
    // HP takes 12. The handler below receives that real loss.
    _hp = std::max(_hp - std::trunc(damage), 0.f);
    DamageEventHandler.Invoke(attacker, before - _hp);

    MNUi* ui = MNUi::Instance();
    const bool boss = _unitType == UnitType::Boss;
    // Sent before the death branch, so the boss bar gets its final 0 ahead of the boss death
    // event.
    if (boss && ui) ui->OnBossHpHandler.Invoke(_hp, _hpMax);

    if (!_hitSeq.IsActive()) {
        // Built once and kept: every later hit replays the same tween.
        _hitSeq = qm::Tweens::PunchScale(transform(), kHitPunch, kHitPunchSeconds, 1.f, 0.8f)
                      .SetEase(qm::Ease::InOutBounce)
                      .SetAutoKill(false);
        // Building must not leave the tween running on its own; the Restart below starts it for
        // the first hit and for later ones alike.
        _hitSeq.Pause();
    }
    // Shows the whole truncated damage, not the HP lost: a hit of 30 on 12 HP displays 30.
    DamageText(damage, 1.f);
    _hitSeq.Restart();

    if (IsDead()) {
        if (boss && ui) ui->OnBossHpDieHandler.Invoke();
        // Drops are placed while the monster still stands where it died. The death callback comes
        // last, so its receiver finds the drops made and the state already set to Die.
        DropKey();
        DropJewel();
        SetState(ActorState::Die);
        DieEventHandler.Invoke(this);
    }
    return true;
}

void EnemyActor::OnSound() {
    if (!_sound.empty()) MGSound::Instance()->PlayEffectSound(_sound, false);
}

void EnemyActor::DamageText(float damage, float size, std::optional<qm::Color> color) {
    const qm::Vec3 p = transform().position();
    CreateDamageText(qm::Vec3(p.x, 1.f, p.z), std::to_string(static_cast<long long>(std::trunc(damage))), size, color);
}

void EnemyActor::CreateDamageText(qm::Vec3 position, const std::string& message, float size,
                                  std::optional<qm::Color> color) {
    auto* pool = EffectPool::Instance();
    VfxEffect* effect = pool ? pool->RentalObject("TxtDamage") : nullptr;
    if (!effect) return;
    effect->Init();
    if (TxtDamage* text = effect->GetComponent<TxtDamage>()) text->SetValue(position, message, size, color);
}

// A boss drops a key without a roll. Others roll against a percentage: a DieRateKey of 10 with a
// Key multiplier of 1.5 gives a 15 percent chance.
void EnemyActor::DropKey() {
    bool drop = _unitType == UnitType::Boss;
    if (!drop) {
        const MonsterSpec* spec = SpecManager::GetMonsterSpec(_idx);
        if (!spec) return;
        // Without a record for hero 1 (no lobby run) the key talent adds nothing: multiplier 1.
        const CharacterSpec* record = CharacterManager::GetCharacterSpec(1);
        const float multiplier = record ? record->Key : 1.f;
        drop = qm::Random::RandomFloat(0.f, 100.f) <= spec->DieRateKey * multiplier;
    }
    if (!drop) return;
    SpawnDrop(kKeyDropName);
    MGSound::Instance()->PlayEffectSound("key");
}

void EnemyActor::DropJewel() {
    const MonsterSpec* spec = SpecManager::GetMonsterSpec(_idx);
    if (!spec) return;
    // DieRate is a percentage too, with no talent multiplier and no exception for bosses; at 100
    // the jewel drops on every death.
    if (!(spec->DieRate >= qm::Random::RandomFloat(0.f, 100.f))) return;
    SpawnDrop(kJewelDropName);
    MGSound::Instance()->PlayEffectSound("jewel");
}

void EnemyActor::SpawnDrop(const char* poolName) {
    auto* pool = EffectPool::Instance();
    VfxEffect* drop = pool ? pool->RentalObject(poolName) : nullptr;
    if (!drop) return;
    // Renting activates the drop; it starts its flight by itself and is not re-initialised.
    const qm::Vec3 p = transform().position();
    drop->transform().SetPosition(qm::Vec3(p.x, 1.f, p.z));
}

// Scales the current speeds, so calls add up: two in a row leave 0.3 × 0.3 = 0.09 of the path
// speed.
void EnemyActor::SlowOn() {
    if (qm::Animator* anim = _anim.Get()) anim->speed *= kSlowFactor;
    if (qm::PathFollower* path = _aiPath.Get()) path->maxSpeed *= kSlowFactor;
}

void EnemyActor::SlowFalse() {
    if (qm::Animator* anim = _anim.Get()) anim->speed = _maxAttackSpeed;
    if (qm::PathFollower* path = _aiPath.Get()) path->maxSpeed = _maxMoveSpeed;
}

qm::Routine EnemyActor::SlowMove(float timer) {
    SlowOn();
    co_await qm::Wait(timer);
    if (qm::Animator* anim = _anim.Get()) anim->speed = 1.f;
    // Written from the stored maximum instead of divided back, so stacked slows on the path clear
    // in one step.
    if (qm::PathFollower* path = _aiPath.Get()) path->maxSpeed = _maxMoveSpeed;
}

void EnemyActor::ChangeTexture() {
    // The blue replaces the material's colour and stays until something else sets it.
    if (qm::SkinnedMeshRenderer* body = _renderer.Get()) body->material.SetColor(qm::Color{0.f, 0.f, 1.f, 1.f});
}
