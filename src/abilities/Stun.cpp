#include "abilities/Stun.h"

#include "actors/Actor.h"

void Stun::BeginEffect() {
    _type = StateEffectType::Stun;
    Actor* target = Target();
    if (!target) return;
    _currentValue = target->_moveSpeed;
    target->_moveSpeed = 0.f;
    target->SetState(ActorState::CC);
}

void Stun::FinishEffect() {
    Actor* target = Target();
    if (!target) return;
    target->_moveSpeed = _currentValue;
    if (!target->IsDead()) target->SetState(ActorState::Idle);
}
