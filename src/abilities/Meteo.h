#pragma once
// Hands its target to the ability runner and at once asks to leave its list. Nothing requests
// a Meteo effect in the game; the meteor shower itself is ActorActiveAbility::Meteo.
#include "abilities/AbilityEffect.h"

class Meteo : public AbilityEffect {
public:
    void BeginEffect() override;
};
