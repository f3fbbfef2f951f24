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

// Stand-ins that take known time in known places: a tick, a service at a tween order, and a
// service updating outside the tween orders.
class SlowTick : public Component {
public:
    void Tick() override { std::this_thread::sleep_for(6ms); }
};

class SlowService : public System {
public:
    explicit SlowService(int order) : System(order) {}
    void Update(float) override { std::this_thread::sleep_for(4ms); }
};

class FrameProfilerTest : public test::WorldTest {
protected:
    FrameProfiler profiler;

    void Frame() {
        world.Step(1.f / 60.f);
        profiler.RenderBegin();
        std::this_thread::sleep_for(2ms);
        profiler.RenderEnd(world);
    }
};

TEST_F(FrameProfilerTest, BooksEachPhaseWhereItsTimeWasSpent) {
    profiler.Attach(world);
    world.CreateObject("Ticker").AddComponent<SlowTick>();
    world.AddSystem(std::make_unique<SlowService>(305));  // among the tween services
    world.AddSystem(std::make_unique<SlowService>(200));  // an ordinary update
    Frame();  // seeds the averages; the second frame blends into them
    Frame();
    const FrameTimes& t = profiler.smoothed();
    EXPECT_GE(t.ticks, 6.0);
    EXPECT_GE(t.tweens, 4.0);
    EXPECT_LT(t.tweens, 8.0) << "the service at 200 is not a tween";
    EXPECT_GE(t.otherUpdate, 4.0);
    EXPECT_GE(t.render, 2.0);
    EXPECT_LT(t.physics, 4.0);
    EXPECT_LT(t.routines, 4.0);
    EXPECT_GE(t.frame, t.ticks + t.tweens + t.otherUpdate + t.render);
}

}  // namespace
}  // namespace qm
