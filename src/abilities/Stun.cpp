#include "abilities/Stun.h"

#include "actors/Actor.h"

void Stun::BeginEffect() {
    _type = StateEffectType::Stun;
    Actor* target = Target();
    if (!target) return;
    // The follower's speed where there is one: a monster stunned through its own speed alone
    // would walk on with the crowd.
    float& speed = MoveSpeedOf(*target);
    _currentValue = speed;
    speed = 0.f;
    target->SetState(ActorState::CC);
}

void Stun::FinishEffect() {
    Actor* target = Target();
    if (!target) return;
    MoveSpeedOf(*target) = _currentValue;
    if (!target->IsDead()) target->SetState(ActorState::Idle);
}
