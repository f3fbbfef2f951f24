/*
 * Runs the life of one timed effect. StartEffect sets the clock and the target before BeginEffect,
 * since overrides read Target() there; UpdateEffect counts down, and EndEffect runs FinishEffect
 * before the manager lets go of the object.
 */
#include "abilities/StateEffect.h"

#include "abilities/StateEffectManager.h"
#include "actors/Actor.h"
#include "core/EffectPool.h"
#include "core/VfxEffect.h"
#include "engine/core/Log.h"
#include "engine/navigation/PathFollower.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void StateEffect::StartEffect(Actor* target) {
    _isStarted = true;
    _isFinished = false;
    _timeTicker = _duration;
    _target.Reset(target);
    BeginEffect();
    StartEffectHandler.Invoke(target, this);
}

void StateEffect::EndEffect(Actor* target) {
    _isStarted = false;
    FinishEffect();
    // Last: the manager may drop this effect here.
    if (StateEffectManager* manager = StateEffectManager::Instance()) manager->RemoveEffect(target, this);
}

void StateEffect::FinishEffect() {
    _isFinished = true;
    qm::Log::Info("end!!!");
}

void StateEffect::UpdateEffect(float deltaTime) {
    if (!_isStarted) return;
    _timeTicker -= deltaTime;
    // The update that reaches zero ends the effect without a ProcessEffect; a duration of 0 ends
    // on the first update.
    if (_timeTicker <= 0.f) {
        EndEffect(_target.Get());
    } else {
        ProcessEffect();
    }
}

qm::GameObject* StateEffect::CreateEffect(const std::string& name, qm::Vec3 createPos) {
    // Cleared first, so a failed rental leaves no handle to an earlier visual.
    _goEffect.Reset();
    auto* pool = EffectPool::Instance();
    VfxEffect* effect = pool ? pool->RentalObject(name) : nullptr;
    if (!effect) return nullptr;
    effect->Init();
    effect->transform().SetLocalPosition(createPos);
    effect->transform().SetLocalScale(qm::Vec3(1.f));
    _goEffect.Reset(&effect->gameObject());
    return _goEffect.Get();
}

Actor* StateEffect::Target() const { return _target.Get(); }

// Returns a reference into the follower or the actor, so writes change the speed directly.
float& StateEffect::MoveSpeedOf(Actor& actor) {
    if (qm::PathFollower* path = actor._aiPath.Get()) return path->maxSpeed;
    return actor._moveSpeed;
}
