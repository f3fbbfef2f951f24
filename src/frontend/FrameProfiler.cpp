#include "frontend/FrameProfiler.h"

#include <algorithm>
#include <memory>

#include "engine/scene/System.h"
#include "engine/scene/World.h"

namespace qm {

// Brackets the tween services inside the world's update phase, which it times only as a whole.
class TweenProbe : public System {
public:
    TweenProbe(FrameProfiler& p, int order) : System(order), p_(p) {}
    void Update(float) override {
        if (order() == FrameProfiler::kBeforeTweens) p_.TweensBegin();
        else p_.TweensEnd();
    }

private:
    FrameProfiler& p_;
};

void FrameProfiler::Attach(World& world) {
    for (int order : {kBeforeTweens, kAfterTweens}) world.AddSystem(std::make_unique<TweenProbe>(*this, order));
}

void FrameProfiler::RenderEnd(const World& world) {
    const Clock::time_point now = Clock::now();
    const FramePhaseTimes& p = world.phaseTimes();
    FrameTimes t;
    t.physics = p.physics;
    t.ticks = p.ticks;
    t.routines = p.routines;
    t.tweens = std::min(tweens_, p.update);
    t.otherUpdate = p.update - t.tweens;
    t.rest = p.input + p.starts + p.lateTicks + p.endOfFrame;
    t.render = Ms(renderStart_, now);
    t.frame = seeded_ ? Ms(lastRenderEnd_, now) : p.Total() + t.render;
    lastRenderEnd_ = now;
    Blend(t);
}

void FrameProfiler::Blend(const FrameTimes& t) {
    const double k = seeded_ ? 0.1 : 1.0;
    seeded_ = true;
    double FrameTimes::*const fields[] = {&FrameTimes::physics, &FrameTimes::ticks,       &FrameTimes::routines,
                                          &FrameTimes::tweens,  &FrameTimes::otherUpdate, &FrameTimes::rest,
                                          &FrameTimes::render,  &FrameTimes::frame};
    for (double FrameTimes::*f : fields) smoothed_.*f += (t.*f - smoothed_.*f) * k;
}

}  // namespace qm
