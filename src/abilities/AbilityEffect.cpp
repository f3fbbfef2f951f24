/*
 * Lets an effect borrow the scene's ability runner: BindRunner points it at the target, SetActive
 * starts a routine and StopActive ends it.
 */
#include "abilities/AbilityEffect.h"

#include "abilities/ActorActiveAbility.h"
#include "engine/core/Log.h"

bool AbilityEffect::BindRunner() {
    ability.Reset(ActorActiveAbility::Instance());
    ActorActiveAbility* runner = ability.Get();
    if (!runner) {
        qm::Log::Warning("ActorActiveAbility is not in the scene: the ability effect does nothing");
        return false;
    }
    // Replaces the shared runner's actor, so a DropThounder loop already running there strikes for
    // this target from its next lookup.
    runner->Init(Target());
    return true;
}

void AbilityEffect::SetActive(qm::Component& host, qm::Routine routine) {
    if (onActive) host.StopRoutine(onActive);
    onActive = host.StartRoutine(std::move(routine));
}

void AbilityEffect::StopActive() {
    ActorActiveAbility* runner = ability.Get();
    qm::Component* host = runner ? runner->Host() : nullptr;
    // Without a runner there is no host to stop the routine on, so nothing happens.
    if (host && onActive) host->StopRoutine(onActive);
}

void AbilityEffect::FinishEffect() { StopActive(); }
