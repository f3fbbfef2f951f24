#pragma once
// Keeps the runner's thunder chain striking around its target for its time: _val1 is the
// attack ratio in percent, _val2 the pause between passes, _val3 and _val4 (range, stun) are
// handed on and not used. A hero target shows "LightingRange" around it meanwhile.
#include "abilities/AbilityEffect.h"

class VfxEffect;

class ThunderStroke : public AbilityEffect {
public:
    qm::Handle<VfxEffect> effect;  // the range visual

    void BeginEffect() override;
    void FinishEffect() override;
};
