#include "frontend/FrameProfiler.h"

#include <memory>

#include "engine/scene/System.h"
#include "engine/scene/World.h"

namespace qm {
namespace {

// Tween services update at 300 (scaled) and 310 (unscaled).
constexpr int kBeforeEverything = -100000;
constexpr int kAfterEverything = 100000;

class Probe : public System {
public:
    Probe(FrameProfiler& p, int order) : System(order), p_(p) {}
    void FrameBegin() override {
        if (order() == kBeforeEverything) p_.Hit(FrameProfiler::Mark::FrameBegin);
    }
    void FixedStep(float) override {
        if (order() == kAfterEverything) p_.Hit(FrameProfiler::Mark::FixedEnd);
    }
    void Update(float) override {
        if (order() == kBeforeEverything) p_.Hit(FrameProfiler::Mark::UpdateBegin);
        else if (order() == 299) p_.Hit(FrameProfiler::Mark::TweensBegin);
        else if (order() == 311) p_.Hit(FrameProfiler::Mark::TweensEnd);
    }
    void FrameEnd() override {
        if (order() == kAfterEverything) p_.Hit(FrameProfiler::Mark::FrameEnd);
    }

private:
    FrameProfiler& p_;
};

}  // namespace

void FrameProfiler::Attach(World& world) {
    for (int order : {kBeforeEverything, 299, 311, kAfterEverything}) world.AddSystem(std::make_unique<Probe>(*this, order));
}

void FrameProfiler::Hit(Mark mark) {
    const Clock::time_point now = Clock::now();
    switch (mark) {
        case Mark::FrameBegin:
            current_.frame = lastFrameBegin_.time_since_epoch().count() ? Ms(lastFrameBegin_, now) : 0;
            lastFrameBegin_ = begin_ = now;
            sawFixed_ = false;
            break;
        case Mark::FixedEnd:
            fixedEnd_ = now;
            sawFixed_ = true;
            break;
        case Mark::UpdateBegin:
            updateBegin_ = now;
            current_.physics = sawFixed_ ? Ms(begin_, fixedEnd_) : 0;
            current_.ticksAndRoutines = Ms(sawFixed_ ? fixedEnd_ : begin_, now);
            break;
        case Mark::TweensBegin: tweensBegin_ = now; break;
        case Mark::TweensEnd:
            tweensEnd_ = now;
            current_.tweens = Ms(tweensBegin_, now);
            break;
        case Mark::FrameEnd: current_.otherUpdate = Ms(updateBegin_, now) - current_.tweens; break;
    }
}

void FrameProfiler::RenderEnd() {
    current_.render = Ms(renderStart_, Clock::now());
    Blend(current_);
}

void FrameProfiler::Blend(const FrameTimes& t) {
    const double k = 0.1;
    smoothed_.physics += (t.physics - smoothed_.physics) * k;
    smoothed_.ticksAndRoutines += (t.ticksAndRoutines - smoothed_.ticksAndRoutines) * k;
    smoothed_.tweens += (t.tweens - smoothed_.tweens) * k;
    smoothed_.otherUpdate += (t.otherUpdate - smoothed_.otherUpdate) * k;
    smoothed_.render += (t.render - smoothed_.render) * k;
    smoothed_.frame += (t.frame - smoothed_.frame) * k;
}

}  // namespace qm
