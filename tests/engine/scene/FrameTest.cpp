/*
 * Tests how World::Step turns the length of a frame into clamped and scaled time, fixed physics
 * steps and calls on components and systems. StepCounter sits on one object of the fixture and
 * counts its ticks, so a test steps the world by a known amount and compares counts with hand
 * arithmetic. Later suites drop the fixture and build their own World to check systems added
 * mid-frame, the hooks a system is called for, and the times booked per phase.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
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
        // Read inside a physics step, Time::DeltaTime() is the fixed step and not the frame's
        // delta: 0.02 even while the frames last 0.05.
        lastPhysicsDelta = Time::DeltaTime();
    }
    void Tick() override { ++ticks; }
};

class FrameTest : public test::WorldTest {
protected:
    // Initialised after the WorldTest base, so the world exists by then, and a new fixture per
    // test starts both counters at zero.
    StepCounter& c = world.CreateObject("c").AddComponent<StepCounter>();
};

TEST_F(FrameTest, FixedStepsFollowScaledTime) {
    world.RunFrames(10, 0.05f);  // 0.5 s of scaled time at 0.02 s a step
    EXPECT_EQ(c.physicsTicks, 25);
    EXPECT_FLOAT_EQ(c.lastPhysicsDelta, 0.02f);
    // A zero scale stops physics and scaled time but not Tick: the ten frozen frames bring ticks
    // from 10 to 20, while physicsTicks stays at 25.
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
    // The 11 steps cut from the slow frame are dropped, not owed. This 0.02 s frame runs one step,
    // giving 4 + 1 = 5; carried-over time would have filled the cap again and given 8.
    world.Step(0.02f);
    EXPECT_EQ(c.physicsTicks, 5);
}

TEST_F(FrameTest, LongFramesAreClampedToTheMaximumDelta) {
    world.Step(5.f);
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, 1.f / 3.f);  // the default cap
    world.time().maximumDeltaTime = 0.1f;
    world.time().timeScale = 0.5f;
    const double before = world.time().time;
    // The cap applies to the raw delta before the scale: 5 s becomes 0.1, then 0.1 * 0.5 = 0.05.
    // Scaling first would give 2.5, cut to 0.1, and deltaTime would be twice as long.
    world.Step(5.f);
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, 0.1f);
    EXPECT_FLOAT_EQ(world.time().deltaTime, 0.05f);
    EXPECT_NEAR(world.time().time - before, 0.05, 1e-6);
    world.Step(0.04f);  // below the cap: as it came
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, 0.04f);
    world.Step(-1.f);  // a clock that went back counts as no time
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, 0.f);
}

// What the time setters store for inputs out of their range, and which of them log an error.
TEST_F(FrameTest, TimeSettersKeepTheirValuesInRange) {
    struct Case {
        float in, stored;
        bool error;
    };
    // The accepted range starts at zero and includes it. -0.f counts as zero and logs nothing,
    // while even -1e-6f is an error. NaN needs its own row because it compares false with
    // everything, so a bare "less than zero" test would let it through.
    const Case scales[] = {{1.f, 1.f, false},  {0.7f, 0.7f, false}, {0.f, 0.f, false}, {3.f, 3.f, false},
                           {-0.f, 0.f, false}, {-1.f, 0.f, true},   {-1e-6f, 0.f, true},
                           {std::nanf(""), 0.f, true}};
    // This c is the table row and hides the fixture's StepCounter of the same name inside the
    // loop.
    for (const Case& c : scales) {
        // Cleared per row, so the count below is the errors of this one call and not a running
        // sum.
        log.Clear();
        Time::SetTimeScale(c.in);
        EXPECT_EQ(Time::TimeScale(), c.stored) << c.in;
        EXPECT_EQ(log.Count(LogLevel::Error), c.error ? 1 : 0) << c.in;
    }
    // The fixed step has a floor of 1e-4: zero, negative and smaller values are raised to it,
    // while 0.014 is stored as it came.
    const Case steps[] = {{0.02f, 0.02f, false}, {0.014f, 0.014f, false}, {0.f, 1e-4f, false},
                          {-0.02f, 1e-4f, false}, {1e-6f, 1e-4f, false}};
    for (const Case& c : steps) {
        Time::SetFixedDeltaTime(c.in);
        EXPECT_EQ(Time::FixedDeltaTime(), c.stored) << c.in;
    }
}

TEST_F(FrameTest, ANegativeTimeScaleNeverRunsTimeBackwards) {
    world.Step(0.1f);
    const double before = world.time().time;
    Time::SetTimeScale(-2.f);
    world.RunFrames(5, 0.1f);
    // Exact equality holds because the scale of -2 was stored as 0, so five frames add nothing at
    // all to the clock.
    EXPECT_EQ(world.time().time, before);
    EXPECT_EQ(world.time().deltaTime, 0.f);
    EXPECT_GE(world.time().fixedAccumulator, 0.0);
}

TEST_F(FrameTest, RunUntilStopsWhenTheConditionHolds) {
    EXPECT_TRUE(world.RunUntil([&] { return c.ticks == 7; }, 100));
    EXPECT_EQ(c.ticks, 7);
    // With a condition that does not come true, the whole limit of 5 frames is run and false is
    // returned, so ticks goes from 7 to 12.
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

// The order-10 system is inserted ahead of the order-200 one that is running. A walk by index
// would then meet the late system a second time and steps would read 2 after one frame.
TEST(SystemOrderTest, ASystemAddedMidFrameJoinsTheNextFrameWithoutRerunningOthers) {
    World world;
    auto& late = world.GetSystem<LateSystem>();
    world.Step(0.02f);
    EXPECT_EQ(late.steps, 1);
    // FindSystem rather than GetSystem, which would create a missing system and hide that
    // FixedStep had not done so.
    auto* early = world.FindSystem<EarlySystem>();
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->updates, 0);
    world.Step(0.02f);
    EXPECT_EQ(late.steps, 2);
    EXPECT_EQ(early->updates, 1);
}

// The frame calls a service only for the hooks its type overrides; an override it cannot see
// (private, inherited from a middle class, or a service added through its base type) still runs.
struct HookCounts {
    int begin = 0, fixed = 0, update = 0, late = 0, end = 0, destroyed = 0;
};
struct BeginOnly : System {
    HookCounts n;
    void FrameBegin() override { ++n.begin; }
};
class PrivateEnd : public System {
public:
    HookCounts n;

private:
    void FrameEnd() override { ++n.end; }
};
struct UpdateBase : System {
    HookCounts n;
    void Update(float) override { ++n.update; }
};
// Taking the address of InheritsUpdate::Update yields a member pointer of UpdateBase, so a test
// that compares pointer types must not mistake this for a system without the hook.
struct InheritsUpdate : UpdateBase {};
struct FixedAndDestroyed : System {
    HookCounts n;
    void FixedStep(float) override { ++n.fixed; }
    void OnObjectDestroyed(GameObject&) override { ++n.destroyed; }
};
struct LateOnly : System {
    HookCounts n;
    void LateUpdate(float) override { ++n.late; }
};

TEST(SystemHookTest, EachServiceHearsTheHooksItOverrides) {
    World world;
    auto& begin = world.GetSystem<BeginOnly>();
    auto& end = world.GetSystem<PrivateEnd>();
    auto& update = world.GetSystem<InheritsUpdate>();
    auto& fixed = world.GetSystem<FixedAndDestroyed>();
    auto* late = new LateOnly;
    // The world owns the system from here on. The raw pointer is kept to read the counts and is
    // valid while the world lives.
    world.AddSystem(std::unique_ptr<System>(late));
    // Step and frame are equally long, so the two frames below give two fixed steps.
    world.time().fixedDeltaTime = 0.02f;
    world.Step(0.02f);
    world.Step(0.02f);
    world.DestroyImmediate(&world.CreateObject("gone"));
    EXPECT_EQ(begin.n.begin, 2);
    EXPECT_EQ(end.n.end, 2);
    EXPECT_EQ(update.n.update, 2);
    EXPECT_EQ(fixed.n.fixed, 2);
    EXPECT_EQ(fixed.n.destroyed, 1);
    EXPECT_EQ(late->n.late, 2);
    EXPECT_TRUE(begin.Uses(kFrameBeginHook));
    EXPECT_FALSE(begin.Uses(kUpdateHook));
    EXPECT_TRUE(end.Uses(kFrameEndHook));
    EXPECT_TRUE(update.Uses(kUpdateHook));
    EXPECT_FALSE(update.Uses(kFixedStepHook));
    EXPECT_TRUE(late->Uses(kFrameBeginHook));  // added as a System: every hook is kept
}

}  // namespace
}  // namespace qm

#include <chrono>
#include <thread>

namespace qm {
namespace {

class SlowTicker : public Component {
public:
    // sleep_for blocks for at least the given time, which makes 3.0 a firm lower bound for the
    // ticks phase; the times are in milliseconds.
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

TEST(PhaseTimesTest, SwitchedOffTheyReadZeroAndOnAgainTheyMeasure) {
    World world;
    world.CreateObject("slow").AddComponent<SlowTicker>();
    world.Step(0.02f);
    ASSERT_GE(world.phaseTimes().ticks, 3.0);
    // Switching off clears the last frame's figures at once, before another frame runs, so a
    // reader does not see stale times.
    world.SetPhaseTimesMeasured(false);
    EXPECT_EQ(world.phaseTimes().Total(), 0.0);
    world.Step(0.02f);
    EXPECT_EQ(world.phaseTimes().Total(), 0.0);
    world.SetPhaseTimesMeasured(true);
    world.Step(0.02f);
    EXPECT_GE(world.phaseTimes().ticks, 3.0);
}

}  // namespace
}  // namespace qm
