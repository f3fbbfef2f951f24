/*
 * Runs the hero's melee spin from its movement step. SetMove chooses the state from input and
 * target, entering BeginAttack starts the BarbarianAttack routine, and that routine hits on its
 * own clock until it is stopped. The _barbarianAttack handle ties them together: SetMove reads it
 * to avoid requesting a spin that already runs, so whatever stops the spin must also clear or
 * replace it.
 */
#include "units/BarBarPlayer.h"

#include <cmath>

#include "abilities/ActorActiveAbility.h"
#include "battle/ActorManager.h"
#include "core/MGSound.h"
#include "core/VfxEffect.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

QM_REGISTER_COMPONENT(BarBarPlayer);

void BarBarPlayer::SetMove() {
    const qm::Vec3 sum = _horizontal + _vertical;
    const float length = qm::Magnitude(sum);
    const float dt = qm::Time::DeltaTime();
    // Below the threshold the sum counts as no input, which avoids dividing by zero. Otherwise
    // dividing by the length makes a diagonal such as (1, 0, 1), length about 1.41, count no more
    // than a single axis.
    _direction = (length < 0.00001f ? qm::Vec3(0.f) : sum / length) * _moveSpeed * dt;
    // A frame with zero delta time also counts as still, whatever the input.
    const bool still = qm::SqrMagnitude(_direction) == 0.f;
    if (!_goTarget) {
        UpdateAttackEffect(false);
        if (still) {
            SetState(ActorState::Idle);
            return;
        }
        AttackStopCorutine();
        SetState(ActorState::BeginMove);
    } else if (_attacktype == AttackType::Loop) {
        UpdateAttackEffect(true);
        if (!_barbarianAttack) SetState(ActorState::BeginAttack);
    } else {
        SetState(still ? ActorState::BeginAttack : ActorState::BeginMove);
    }
    if (still) return;
    qm::Transform& t = transform();
    // The clamp keeps the blend from overshooting: a frame of 0.02 s turns 0.4 of the way, and one
    // of 0.05 s or more turns fully.
    const qm::Quat rotation = glm::slerp(t.rotation(), qm::LookRotation(_direction), std::fmin(dt * 20.f, 1.f));
    t.SetPosition(t.position() + _direction * _moveSpeed * dt);
    t.SetRotation(rotation);
}

void BarBarPlayer::SetBeginAttack() {
    SetAnim("Attack");
    // The old spin is stopped first; two running at once would each deal damage to the same
    // enemies.
    if (_barbarianAttack) StopRoutine(_barbarianAttack);
    _barbarianAttack = StartRoutine(BarbarianAttack());
}

void BarBarPlayer::AttackStopCorutine() {
    if (_barbarianAttack) StopRoutine(_barbarianAttack);
    _barbarianAttack = {};
    if (qm::GameObject* effect = _attackEffect.Get()) effect->SetActive(false);
}

qm::Routine BarBarPlayer::OnSkill() {
    MGSound::Instance()->PlayEffectSound("barskill");
    ActorActiveAbility* runner = ActorActiveAbility::Instance();
    if (!runner) {
        qm::Log::Warning("BABARIAN: ActorActiveAbility is not in the scene, no tornadoes");
        co_return;
    }
    StartRoutine(runner->Tornado(this, _attackPower));
}

void BarBarPlayer::AttackPowerRangeUp(float value, int level) {
    PlayerActor::AttackPowerRangeUp(value, level);
    if (qm::GameObject* effect = _attackEffect.Get())
        effect->transform().SetLocalScale(qm::Vec3(_attackRange * 0.2f, 1.f, _attackRange * 0.2f));
}

qm::Routine BarBarPlayer::BarbarianAttack() {
    for (;;) {
        if (IsDead() || _isDash) {
            AttackStopCorutine();  // stops this very routine at its next suspension
            co_return;
        }
        const qm::Vec3 me = transform().position();
        if (ActorManager* manager = ActorManager::Instance()) {
            manager->GetNearstEnemys(_allianceType, me, _attackRange, _spinTargets);
        } else {
            // The list is reused between passes, so without a manager the old targets must go or
            // they would be hit again.
            _spinTargets.clear();
        }
        // The list is taken before the hits: an enemy killed in this pass still shows its hit.
        for (const qm::Handle<Actor>& handle : _spinTargets) {
            Actor* enemy = handle.Get();
            if (!enemy) continue;
            const int draw = qm::Random::RandomInt(0, 8);
            enemy->BeHit(_attackPower, this);
            const qm::Vec3 at = enemy->transform().position();
            VfxEffect* hit = CreateAttackEffect(at, _hitVFX);
            if (draw == 0) {
                // A dead enemy is on its way back to its pool: pushing it would put a corpse
                // into CC and bring it back to Idle when the push ends.
                if (!enemy->IsDead()) enemy->HitKnockback(me, kKnockbackPower, false);
                if (hit) hit->transform().SetLocalScale(qm::Vec3(2.f));
            }
            if (hit) hit->SetRotEffect(qm::Normalized(at - me));
        }
        // The wait comes after the hits, so a new spin strikes at once.
        co_await qm::Wait(kSpinInterval);
    }
}
