/*
 * Passes the physics step or the unscaled frame time on to the tween system. An instance serves
 * one mode and ignores the other hook, so its tweens advance on one clock.
 */
#include "engine/tween/TweenStepper.h"

#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"

namespace qm {

TweenStepper::TweenStepper(TweenSystem& tweens, World& world, UpdateMode mode)
    : System(mode == UpdateMode::Fixed ? 100 : 310), tweens_(tweens), world_(world), mode_(mode) {}

void TweenStepper::FixedStep(float step) {
    if (mode_ == UpdateMode::Fixed) tweens_.Advance(UpdateMode::Fixed, step);
}

void TweenStepper::Update(float /*dt*/) {
    if (mode_ == UpdateMode::Unscaled) tweens_.Advance(UpdateMode::Unscaled, world_.time().unscaledDeltaTime);
}

}  // namespace qm
