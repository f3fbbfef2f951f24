#include "engine/scene/Time.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace qm {
namespace {
TimeState& T() { return World::Current().time(); }
}  // namespace

float Time::DeltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::UnscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return T().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float step) {
    // A zero or negative step would stall the physics loop; keep a sane floor.
    T().fixedDeltaTime = step > 1e-4f ? step : 1e-4f;
}
float Time::TimeScale() { return T().timeScale; }
void Time::SetTimeScale(float scale) {
    // Time never runs backwards: waits, tweens and physics all assume a non-negative delta.
    if (!(scale >= 0.f)) {
        Log::Error("Time: time scale " + std::to_string(scale) + " is not 0 or more; 0 used");
        scale = 0.f;
    }
    T().timeScale = scale;
}
double Time::ScaledTime() { return T().time; }
double Time::UnscaledTime() { return T().unscaledTime; }
long long Time::FrameCount() { return T().frameCount; }

}  // namespace qm
