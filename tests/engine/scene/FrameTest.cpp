#include <gtest/gtest.h>

#include "engine/scene/Time.h"
#include "support/TestWorld.h"

namespace qm {
namespace {

class StepCounter : public Component {
public:
    int physicsTicks = 0;
    int ticks = 0;
    float lastPhysicsDelta = 0;
    void PhysicsTick() override {
        ++physicsTicks;
        lastPhysicsDelta = Time::DeltaTime();
    }
    void Tick() override { ++ticks; }
};

class FrameTest : public test::WorldTest {
protected:
    StepCounter& c = world.CreateObject("c").AddComponent<StepCounter>();
};

TEST_F(FrameTest, FixedStepsFollowScaledTime) {
    world.RunFrames(10, 0.05f);  // 0.5 s of scaled time at 0.02 s a step
    EXPECT_EQ(c.physicsTicks, 25);
    EXPECT_FLOAT_EQ(c.lastPhysicsDelta, 0.02f);
    world.time().timeScale = 0.f;
    world.RunFrames(10, 0.05f);
    EXPECT_EQ(c.physicsTicks, 25);
    EXPECT_EQ(c.ticks, 20);
    EXPECT_EQ(world.time().deltaTime, 0.f);
}

TEST_F(FrameTest, ASlowFrameRunsAtMostTheCapAndDoesNotSnowball) {
    world.time().maxStepsPerFrame = 4;
    world.Step(0.3f);  // would be 15 steps
    EXPECT_EQ(c.physicsTicks, 4);
    world.Step(0.02f);
    EXPECT_EQ(c.physicsTicks, 5);
}

TEST_F(FrameTest, LongFramesAreClampedToTheMaximumDelta) {
    world.Step(5.f);
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, world.time().maximumDeltaTime);
}

TEST_F(FrameTest, RunUntilStopsWhenTheConditionHolds) {
    EXPECT_TRUE(world.RunUntil([&] { return c.ticks == 7; }, 100));
    EXPECT_EQ(c.ticks, 7);
    EXPECT_FALSE(world.RunUntil([] { return false; }, 5));
    EXPECT_EQ(c.ticks, 12);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

struct EarlySystem : System {
    EarlySystem() : System(10) {}
    int updates = 0;
    void Update(float) override { ++updates; }
};

struct LateSystem : System {
    LateSystem() : System(200) {}
    int steps = 0;
    void FixedStep(float) override {
        ++steps;
        World::Current().GetSystem<EarlySystem>();  // first use from inside a later system
    }
};

TEST(SystemOrderTest, ASystemAddedMidFrameJoinsTheNextFrameWithoutRerunningOthers) {
    World world;
    auto& late = world.GetSystem<LateSystem>();
    world.Step(0.02f);
    EXPECT_EQ(late.steps, 1);
    auto* early = world.FindSystem<EarlySystem>();
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->updates, 0);
    world.Step(0.02f);
    EXPECT_EQ(late.steps, 2);
    EXPECT_EQ(early->updates, 1);
}

}  // namespace
}  // namespace qm

#include <chrono>
#include <thread>

namespace qm {
namespace {

class SlowTicker : public Component {
public:
    void Tick() override { std::this_thread::sleep_for(std::chrono::milliseconds(3)); }
};

TEST(PhaseTimesTest, AFrameBooksItsTimeToThePhaseThatSpentIt) {
    World world;
    world.CreateObject("slow").AddComponent<SlowTicker>();
    world.Step(0.02f);
    const FramePhaseTimes& p = world.phaseTimes();
    EXPECT_GE(p.ticks, 3.0);
    EXPECT_LT(p.routines + p.update + p.lateTicks, 3.0);
    EXPECT_GE(p.Total(), p.ticks);
}

}  // namespace
}  // namespace qm
