#pragma once
// Base of the status effects that hand their target to the ability runner (ThunderStroke, Meteo,
// Tornado): the runner, the routine started on the runner's host (SetActive) and the target as
// a hero. Finishing stops that routine.
#include "abilities/StateEffect.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Handle.h"

class ActorActiveAbility;
class PlayerActor;
namespace qm {
class Component;
}

class AbilityEffect : public StateEffect {
public:
    qm::RoutineHandle onActive;
    qm::Handle<ActorActiveAbility> ability;
    qm::Handle<PlayerActor> _playActor;

    void ProcessEffect() override {}
    void FinishEffect() override;

    // Stops the routine held in onActive on `host`, keeps and starts the new one there.
    void SetActive(qm::Component& host, qm::Routine routine);

protected:
    // ability := the runner, which now works for the target. False (and a log line) without one.
    bool BindRunner();
    void StopActive();
};
