#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/scene/System.h"
#include "frontend/FrameProfiler.h"
#include "support/TestWorld.h"

namespace qm {
namespace {

using namespace std::chrono_literals;
using Ms = std::chrono::milliseconds;

// Stand-ins that take known time in known places: a tick, and services in the fixed step or the
// update at a given order. The durations differ by more than a sleep's overshoot, so time booked
// in the wrong phase shows.
class SlowTick : public Component {
public:
    void Tick() override { std::this_thread::sleep_for(6ms); }
};

class SlowService : public System {
public:
    SlowService(int order, Ms fixed, Ms update) : System(order), fixed_(fixed), update_(update) {}
    void FixedStep(float) override { std::this_thread::sleep_for(fixed_); }
    void Update(float) override { std::this_thread::sleep_for(update_); }

private:
    Ms fixed_, update_;
};

class FrameProfilerTest : public test::WorldTest {
protected:
    FrameProfiler profiler;

    // One world step with exactly one fixed step, a render of 2 ms of GL calls and 6 ms of
    // waiting for GL, and a swap of 3 ms.
    void Frame() {
        world.Step(world.time().fixedDeltaTime);
        profiler.RenderBegin();
        std::this_thread::sleep_for(2ms);
        profiler.RenderSubmitted();
        std::this_thread::sleep_for(6ms);
        profiler.RenderEnd(world);
        profiler.PresentBegin();
        std::this_thread::sleep_for(3ms);
        profiler.PresentEnd();
    }
};

TEST_F(FrameProfilerTest, BooksEachPhaseWhereItsTimeWasSpent) {
    profiler.Attach(world);
    world.CreateObject("Ticker").AddComponent<SlowTick>();
    world.AddSystem(std::make_unique<SlowService>(100, 80ms, 0ms));  // a fixed-step tween: logic
    world.AddSystem(std::make_unique<SlowService>(150, 16ms, 0ms));  // navigation's place
    world.AddSystem(std::make_unique<SlowService>(200, 40ms, 0ms));  // the physics simulation's
    world.AddSystem(std::make_unique<SlowService>(250, 0ms, 4ms));   // an ordinary update
    world.AddSystem(std::make_unique<SlowService>(305, 0ms, 5ms));   // among the tween services
    world.AddSystem(std::make_unique<SlowService>(400, 0ms, 10ms));  // the render system's effects
    Frame();
    Frame();  // the first frame's swap is booked with this one
    const FrameTimes& t = profiler.last();
    EXPECT_GE(t.navigation, 16.0);
    EXPECT_LT(t.navigation, 40.0) << "neither the simulation nor the fixed-step tween is navigation";
    EXPECT_GE(t.physics, 40.0);
    EXPECT_LT(t.physics, 56.0) << "navigation and the fixed-step tween are not physics";
    EXPECT_GE(t.ticks, 6.0);
    EXPECT_GE(t.tweens, 5.0);
    EXPECT_LT(t.tweens, 9.0) << "the services at 250 and 400 are not tweens";
    EXPECT_GE(t.effects, 10.0);
    EXPECT_LT(t.effects, 14.0) << "the service at 250 is not the render system";
    EXPECT_GE(t.logic, 80.0 + 6.0 + 4.0 + 5.0 + 10.0);
    EXPECT_LT(t.logic, 80.0 + 6.0 + 4.0 + 5.0 + 10.0 + 16.0) << "navigation is not logic";
    EXPECT_GE(t.renderBuild, 2.0);
    EXPECT_LT(t.renderBuild, 2.0 + 6.0) << "waiting for GL is not building";
    EXPECT_GE(t.glDraw, 6.0);
    EXPECT_GE(t.present, 3.0);
    EXPECT_GE(t.frame, t.logic + t.physics + t.navigation + t.renderBuild + t.glDraw);
    // The running average blends the second frame into the first, never below both.
    EXPECT_GE(profiler.smoothed().physics, 40.0);
}

TEST_F(FrameProfilerTest, AFrameWithoutAPhysicsStepBooksNoPhysicsOrNavigation) {
    profiler.Attach(world);
    world.AddSystem(std::make_unique<SlowService>(150, 8ms, 0ms));
    world.AddSystem(std::make_unique<SlowService>(200, 8ms, 0ms));
    Frame();  // one fixed step: both booked
    world.Step(0.f);  // none
    profiler.RenderBegin();
    profiler.RenderEnd(world);
    EXPECT_EQ(profiler.last().navigation, 0.0);
    EXPECT_EQ(profiler.last().physics, 0.0);
    EXPECT_EQ(profiler.last().glDraw, 0.0) << "without RenderSubmitted the whole render is building";
}

}  // namespace
}  // namespace qm
