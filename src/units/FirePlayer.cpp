/*
 * Turns each frame's movement input into standing or running while the flame follows whether a
 * target is known. The hero's attack power reaches the flame zone at InitActor and the meteor
 * shower at each skill use.
 */
#include "units/FirePlayer.h"

#include <cmath>

#include "abilities/ActorActiveAbility.h"
#include "abilities/TiggerEffect.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

QM_REGISTER_COMPONENT(FirePlayer);

void FirePlayer::InitActor() {
    PlayerActor::InitActor();
    const qm::GameObject* flame = _attackEffect.Get();
    // The zone gets a copy, so a later change of _attackPower reaches the flame only when
    // InitActor runs again.
    if (auto* zone = flame ? flame->GetComponent<TiggerEffect>() : nullptr) zone->_attackPower = _attackPower;
}

void FirePlayer::SetMove() {
    if (IsDead()) return;
    UpdateAttackEffect(static_cast<bool>(_goTarget));
    const qm::Vec3 sum = _horizontal + _vertical;
    const float length = qm::Magnitude(sum);
    const float dt = qm::Time::DeltaTime();
    // Dividing by the length keeps diagonal input no faster than straight input. At speed 5 and dt
    // = 0.02 the result is 0.1 long, and the step below is 0.01.
    _direction = (length < 0.00001f ? qm::Vec3(0.f) : sum / length) * _moveSpeed * dt;
    if (qm::SqrMagnitude(_direction) == 0.f) {
        LookTarget();
        SetAnim("Attack_Idle");
        return;
    }
    SetAnim("Attack_Run");
    // As every main hero: the step is u × speed² × dt² (the hero table is tuned for it).
    qm::Transform& t = transform();
    const qm::Quat rotation = glm::slerp(t.rotation(), qm::LookRotation(_direction), std::fmin(dt * 20.f, 1.f));
    t.SetPosition(t.position() + _direction * _moveSpeed * dt);
    t.SetRotation(rotation);
}

void FirePlayer::SetBeginAttack() { SetAnim("Attack"); }

void FirePlayer::AttackStopCorutine() {
    PlayerActor::AttackStopCorutine();
    if (_fireAttack) StopRoutine(_fireAttack);
    // SetMove returns early for a dead hero and would leave the flame burning, so it is put out
    // here.
    UpdateAttackEffect(false);
}

qm::Routine FirePlayer::OnSkill() {
    ActorActiveAbility* runner = ActorActiveAbility::Instance();
    if (!runner) {
        qm::Log::Warning("FIREBAT: ActorActiveAbility is not in the scene, no meteor shower");
        co_return;
    }
    // Started as a separate routine, so OnSkill ends without waiting for the meteors.
    StartRoutine(runner->Meteo(this, _attackPower));
}
