#pragma once
// Hands its target to the ability runner for its time. The tornado ring itself is
// ActorActiveAbility::Tornado.
#include "abilities/AbilityEffect.h"

class Tornado : public AbilityEffect {
public:
    void BeginEffect() override { BindRunner(); }
};
