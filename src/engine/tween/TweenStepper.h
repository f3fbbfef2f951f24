#pragma once
// Drives one of the tween system's other clocks: per physics step (FixedStep, order 100, before
// the simulation) or unscaled (Update, order 310, after the scaled tweens).
#include "engine/scene/System.h"
#include "engine/tween/TweenModes.h"

namespace qm {

class TweenSystem;
class World;

class TweenStepper final : public System {
public:
    TweenStepper(TweenSystem& tweens, World& world, UpdateMode mode);

    void FixedStep(float step) override;
    void Update(float dt) override;

private:
    TweenSystem& tweens_;
    World& world_;
    UpdateMode mode_;
};

}  // namespace qm
