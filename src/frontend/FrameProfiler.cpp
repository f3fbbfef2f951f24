/*
 * Turns clock readings into per-frame times in milliseconds. Attach places opening and closing
 * probes in the world, and as it steps they add the spans between them to spent_, which one probe
 * clears for each new frame. RenderEnd combines those sums with the world's own phase times and
 * the render marks, then blends the result into the running average.
 */
#include "frontend/FrameProfiler.h"

#include <algorithm>
#include <memory>

#include "engine/scene/System.h"
#include "engine/scene/World.h"

namespace qm {

// Opens or closes one of the profiler's brackets at its order, in the fixed step or the update;
// the first probe also starts the profiler's frame.
class PhaseProbe : public System {
public:
    PhaseProbe(FrameProfiler& p, int order, FrameProfiler::Bracket bracket, bool opens, bool fixed)
        : System(order), p_(p), bracket_(bracket), opens_(opens), fixed_(fixed) {}
    void FrameBegin() override {
        // One probe alone sits at this order, so the sums are cleared once per frame rather than
        // by each of the probes.
        if (order() == FrameProfiler::kBeforeNavigation) p_.NewFrame();
    }
    void FixedStep(float) override {
        if (fixed_) Mark();
    }
    void Update(float) override {
        if (!fixed_) Mark();
    }

private:
    void Mark() {
        if (opens_) p_.Open(bracket_);
        else p_.Close(bracket_);
    }
    FrameProfiler& p_;
    FrameProfiler::Bracket bracket_;
    bool opens_, fixed_;
};

void FrameProfiler::Attach(World& world) {
    struct Probe {
        int order;
        Bracket bracket;
        bool opens, fixed;
    };
    const Probe probes[] = {
        {kBeforeNavigation, kNavigation, true, true}, {kAfterNavigation, kNavigation, false, true},
        {kBeforePhysics, kPhysics, true, true},       {kAfterFixed, kPhysics, false, true},
        {kBeforeTweens, kTweens, true, false},        {kAfterTweens, kTweens, false, false},
        {kBeforeEffects, kEffects, true, false},      {kAfterEffects, kEffects, false, false},
    };
    for (const Probe& p : probes) world.AddSystem(std::make_unique<PhaseProbe>(*this, p.order, p.bracket, p.opens, p.fixed));
}

void FrameProfiler::NewFrame() { std::fill(std::begin(spent_), std::end(spent_), 0.0); }

void FrameProfiler::RenderEnd(const World& world) {
    const Clock::time_point now = Clock::now();
    const FramePhaseTimes& p = world.phaseTimes();
    FrameTimes t;
    // The probes and the world take separate readings, so each share is capped by the phase that
    // holds it. With p.physics at 5 ms, 1 ms of navigation and a measured 4.2 ms of physics,
    // physics is booked as 4 and the two never exceed their phase.
    t.navigation = std::min(spent_[kNavigation], p.physics);
    t.physics = std::min(spent_[kPhysics], p.physics - t.navigation);
    t.logic = p.Total() - t.navigation - t.physics;
    t.ticks = p.ticks + p.lateTicks;
    t.routines = p.routines;
    t.tweens = std::min(spent_[kTweens], p.update);
    t.effects = std::min(spent_[kEffects], p.update - t.tweens);
    // Without a RenderSubmitted call since RenderBegin this is still the zero time point; using
    // now books the whole span as build and leaves GL draw at 0.
    const Clock::time_point submitted = submitted_ == Clock::time_point{} ? now : submitted_;
    t.renderBuild = Ms(renderStart_, submitted);
    t.glDraw = Ms(submitted, now);
    t.present = present_;
    // The first frame has no earlier end to measure from, so its busy time stands in. This must
    // come before Blend, which sets seeded_.
    t.frame = seeded_ ? Ms(lastRenderEnd_, now) : t.Busy();
    lastRenderEnd_ = now;
    last_ = t;
    Blend(t);
}

void FrameProfiler::Blend(const FrameTimes& t) {
    // The first frame is taken whole; after that each value moves a tenth of the gap, so an
    // average of 10 ms followed by a 20 ms frame becomes 11.
    const double k = seeded_ ? 0.1 : 1.0;
    seeded_ = true;
    double FrameTimes::*const fields[] = {&FrameTimes::logic,  &FrameTimes::physics,     &FrameTimes::navigation,
                                          &FrameTimes::ticks,  &FrameTimes::routines,    &FrameTimes::tweens,
                                          &FrameTimes::effects, &FrameTimes::renderBuild, &FrameTimes::glDraw,
                                          &FrameTimes::present, &FrameTimes::frame};
    for (double FrameTimes::*f : fields) smoothed_.*f += (t.*f - smoothed_.*f) * k;
}

}  // namespace qm
