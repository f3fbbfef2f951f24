#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Component.h"
#include "support/CountingNew.h"
#include "support/TestWorld.h"

// Every allocation of this test program is counted (support/CountingNew.h), so a test can hold
// the routine runner to "a new record of waits at once seldom allocates".

namespace qm {
namespace {

class Waiter : public Component {
public:
    // Like an attack delay: one timed wait, then done.
    Routine Delay(float seconds) { co_await Wait(seconds); }
};

class RoutineAllocationTest : public test::WorldTest {};

TEST_F(RoutineAllocationTest, EverMoreRoutinesWaitingAtOnceAllocateOnlyAtDoublings) {
    Waiter& w = world.CreateObject("Crowd").AddComponent<Waiter>();
    // Warm: the scheduler and its wheel have seen a few waits, and each wave has ended.
    for (int i = 0; i < 4; ++i) w.StartRoutine(w.Delay(0.05f));
    world.RunFrames(10);
    // Waves of 1, 2, ... 300 routines waiting at once, each a new record: the crowd growing
    // through a battle. Frames one at a time would allocate at least once per new frame.
    const long before = qm::test::Allocations();
    for (int wave = 1; wave <= 300; ++wave) {
        for (int i = 0; i < wave; ++i) w.StartRoutine(w.Delay(0.05f));
        world.RunFrames(6);  // 0.1 s at the test world's step: every wait of the wave is over
        ASSERT_EQ(world.routines().LiveCount(), 0) << "wave " << wave;
    }
    EXPECT_LE(qm::test::Allocations() - before, 40);
}

class FrameHopper : public Component {
public:
    Routine Hop() {
        co_await Wait(0.f);
        co_await Wait(0.f);
    }
};

TEST(RoutineSchedulerRoomTest, AFreshWorldRunsTwoHundredRoutinesAtOnceWithoutGrowingATable) {
    LogCapture log;
    constexpr int kAtOnce = 200;
    {
        // Coroutine frames come from a pool every world shares: warmed here, in another world.
        World warm;
        FrameHopper& h = warm.CreateObject("Warm").AddComponent<FrameHopper>();
        for (int i = 0; i < kAtOnce; ++i) h.StartRoutine(h.Hop());
        warm.RunFrames(4);
    }
    World world;
    FrameHopper& h = world.CreateObject("Crowd").AddComponent<FrameHopper>();
    // The first time this world has that many going at once: records and one-frame waits.
    const long before = qm::test::Allocations();
    for (int i = 0; i < kAtOnce; ++i) h.StartRoutine(h.Hop());
    world.RunFrames(4);
    EXPECT_EQ(world.routines().LiveCount(), 0);
    EXPECT_EQ(qm::test::Allocations() - before, 0);
}

}  // namespace
}  // namespace qm
