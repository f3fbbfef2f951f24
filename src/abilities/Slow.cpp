/*
 * Scales the target's speeds in place and keeps the old values in this object until Restore; with
 * no target, neither step does anything.
 */
#include "abilities/Slow.h"

#include "actors/Actor.h"
#include "engine/animation/Animator.h"

void Slow::SaveAndScale(float moveFactor, float animFactor) {
    Actor* target = Target();
    if (!target) return;
    qm::Animator* anim = target->_anim.Get();
    _animSpeed = anim ? anim->speed : 1.f;
    float& speed = MoveSpeedOf(*target);
    // Must come before the scaling: a speed of 5 is saved as 5 and runs at 4 under Slow.
    _currentValue = speed;
    speed *= moveFactor;
    if (anim) anim->speed = _animSpeed * animFactor;
}

void Slow::Restore() {
    Actor* target = Target();
    if (!target) return;
    MoveSpeedOf(*target) = _currentValue;
    if (qm::Animator* anim = target->_anim.Get()) anim->speed = 1.f;
}

void Slow::BeginEffect() { SaveAndScale(0.8f, 0.8f); }

void Slow::FinishEffect() { Restore(); }
