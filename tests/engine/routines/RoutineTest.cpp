/*
 * Runs coroutines on components through world frames and checks when their waits end. Runner's
 * routines append to its log, and the tests step the world by known amounts and compare that log,
 * which pins down both the moment and the order of the resumes. StartRoutine runs a body up to its
 * first wait before it returns; what follows runs inside world frames. Further down, HookProbe
 * begins a one-frame wait from a chosen component hook and records the frame numbers at both ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/routines/FramePool.h"
#include "engine/scene/Time.h"
#include "support/TestWorld.h"

namespace qm {
namespace {

class Runner : public Component {
public:
    std::vector<std::string> log;
    RoutineHandle self;
    RoutineHandle other;

    // The name is taken by value because the coroutine frame outlives the caller's temporary; a
    // reference would dangle after the first wait. With ("a", 0.3, 2) it logs a0 and, one more
    // full wait later, a1.
    Routine Steps(std::string name, float wait, int count) {
        for (int i = 0; i < count; ++i) {
            co_await Wait(wait);
            log.push_back(name + std::to_string(i));
        }
    }
    Routine StopsItself() {
        co_await NextFrame();  // its handle is known once StartRoutine has returned
        log.push_back("before");
        // Stopping the running routine does not cut it off here: it goes on to its next co_await
        // and ends there.
        StopRoutine(self);
        log.push_back("same step goes on");
        co_await NextFrame();
        log.push_back("never");
    }
    Routine StopsOther() {
        co_await Wait(0.1f);
        StopRoutine(other);
        log.push_back("stopped other");
    }
    Routine StartsAnother() {
        log.push_back("outer");
        other = StartRoutine(Steps("inner", 0.1f, 1));
        co_await NextFrame();
        log.push_back("outer again");
    }
    Routine Realtime() {
        co_await WaitRealtime(0.25f);
        log.push_back("real");
    }
    Routine ZeroWaitLoop() {
        // The loop has no exit, so it depends on Wait(0) suspending: a wait that finished at once
        // would never give control back to the frame.
        for (;;) {
            co_await Wait(0.f);
            log.push_back("z");
        }
    }
};

class RoutineTest : public test::WorldTest {
protected:
    Runner& r = world.CreateObject("runner").AddComponent<Runner>();
};

TEST_F(RoutineTest, WaitsCountScaledTimeAndFreezeAtTimeScaleZero) {
    r.StartRoutine(r.Steps("a", 0.3f, 2));
    world.RunFrames(2, 0.1f);
    EXPECT_TRUE(r.log.empty());
    world.Step(0.1f);  // 0.3 s, reached despite float rounding
    EXPECT_EQ(r.log, (std::vector<std::string>{"a0"}));
    world.time().timeScale = 0.f;
    world.RunFrames(20, 0.1f);
    EXPECT_EQ(r.log.size(), 1u);
    world.time().timeScale = 1.f;
    world.RunFrames(3, 0.1f);
    EXPECT_EQ(r.log, (std::vector<std::string>{"a0", "a1"}));
}

TEST_F(RoutineTest, UnscaledWaitRunsWhileTheGameIsPaused) {
    world.time().timeScale = 0.f;
    r.StartRoutine(r.Realtime());
    // Two frames reach 0.2 s, short of 0.25; the third reaches 0.3 and wakes it.
    world.RunFrames(2, 0.1f);
    EXPECT_TRUE(r.log.empty());
    world.RunFrames(1, 0.1f);
    EXPECT_EQ(r.log, (std::vector<std::string>{"real"}));
}

TEST_F(RoutineTest, ARoutineStoppingItselfEndsAtItsNextWait) {
    r.self = r.StartRoutine(r.StopsItself());
    EXPECT_TRUE(r.self.IsRunning());
    // Frame 1 runs up to the second wait; frame 2 would log "never" if the stop had not held.
    world.RunFrames(3);
    EXPECT_FALSE(r.self.IsRunning());
    EXPECT_EQ(r.log, (std::vector<std::string>{"before", "same step goes on"}));
    EXPECT_EQ(world.routines().LiveCount(), 0);
}

TEST_F(RoutineTest, RoutinesStartAndStopOthers) {
    r.other = r.StartRoutine(r.Steps("x", 0.2f, 5));
    r.StartRoutine(r.StopsOther());
    // The stop comes at 0.1 s, before x0 is due at 0.2, so x logs nothing in 0.5 s of frames.
    world.RunFrames(5, 0.1f);
    EXPECT_EQ(r.log, (std::vector<std::string>{"stopped other"}));
    EXPECT_FALSE(r.other.IsRunning());

    r.log.clear();
    r.StartRoutine(r.StartsAnother());
    EXPECT_EQ(r.log, (std::vector<std::string>{"outer"}));
    world.RunFrames(2, 0.1f);
    EXPECT_EQ(r.log, (std::vector<std::string>{"outer", "outer again", "inner0"}));
}

TEST_F(RoutineTest, AZeroWaitResumesOncePerFrame) {
    r.StartRoutine(r.ZeroWaitLoop());
    world.RunFrames(3);
    EXPECT_EQ(r.log.size(), 3u);
}

TEST_F(RoutineTest, StopAllAndDestructionEndEveryRoutineOfTheOwner) {
    r.StartRoutine(r.Steps("a", 0.1f, 100));
    r.StartRoutine(r.Steps("b", 0.1f, 100));
    EXPECT_EQ(world.routines().LiveCount(), 2);
    r.StopAllRoutines();
    EXPECT_EQ(world.routines().LiveCount(), 0);
    r.StartRoutine(r.Steps("c", 0.1f, 100));
    // The owner goes while its routine still waits; the frames run below would wake it after 0.1 s
    // if the scheduler had kept it.
    world.DestroyImmediate(&r.gameObject());
    EXPECT_EQ(world.routines().LiveCount(), 0);
    world.RunFrames(3, 0.1f);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefusedWithAWarning) {
    r.gameObject().SetActive(false);
    RoutineHandle h = r.StartRoutine(r.Steps("a", 0.1f, 1));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(RoutineTest, FramesAreReusedFromThePool) {
    for (int i = 0; i < 10; ++i) r.StartRoutine(r.Steps("a", 0.f, 1));
    world.RunFrames(2);
    // The pool is shared between worlds and may hold blocks from earlier tests, so the check rests
    // on the difference and not on a count of ten. Starting the same coroutine again asks for a
    // frame of the same kind, and the count is read while that routine still waits and holds its
    // block.
    const size_t pooled = FramePool::PooledBlocks();
    EXPECT_GE(pooled, 1u);
    r.StartRoutine(r.Steps("a", 0.f, 1));
    EXPECT_EQ(FramePool::PooledBlocks(), pooled - 1);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// Starts one next-frame wait from the hook named `hook` and notes the frame it began and resumed.
class HookProbe : public Component {
public:
    std::string hook;
    bool zeroWait = false;
    // -1 means not yet. Frame 0 is a real value here, so 0 cannot serve as the mark; From also
    // reads begun to let only the first matching call start a wait.
    long long begun = -1;
    long long resumed = -1;
    GameObject* activateInTick = nullptr;  // another object this one activates from its first tick

    void OnCreate() override { From("OnCreate"); }
    void OnEnable() override { From("OnEnable"); }
    void OnStart() override { From("OnStart"); }
    void Tick() override {
        From("Tick");
        // The pointer is cleared before SetActive runs, so later ticks do not activate the object
        // again.
        if (activateInTick) std::exchange(activateInTick, nullptr)->SetActive(true);
    }
    void PhysicsTick() override { From("PhysicsTick"); }
    void LateTick() override { From("LateTick"); }
    void OnTriggerEnter(Collider&) override { From("OnTriggerEnter"); }

private:
    void From(const char* name) {
        if (hook != name || begun >= 0) return;
        begun = Time::FrameCount();
        StartRoutine(Probe());
    }
    Routine Probe() {
        if (zeroWait) co_await Wait(0.f);
        else co_await NextFrame();
        resumed = Time::FrameCount();
    }
};

// Frame n is the n-th World::Step; 0 is before the first. A wait begun in a frame, from any hook,
// resumes in the next one, never later in the frame it began in.
TEST(RoutineHookTest, AOneFrameWaitResumesTheFrameAfterItBegan) {
    struct Row {
        const char* hook;
        bool zeroWait;
        bool activatedInAFrame;
        long long begun, resumed;
        bool inTrigger = false;  // the probe stands inside a trigger from the start
    };
    // Activated before the first frame, OnCreate and OnEnable run in frame 0 while OnStart waits
    // for frame 1. Activated from a tick in frame 1, the first two run in that frame and OnStart
    // only in frame 2, so its wait ends in 3.
    const Row rows[] = {
        {"OnCreate", false, false, 0, 1}, {"OnEnable", false, false, 0, 1}, {"OnStart", false, false, 1, 2},
        {"Tick", false, false, 1, 2},     {"PhysicsTick", false, false, 1, 2}, {"LateTick", false, false, 1, 2},
        {"Tick", true, false, 1, 2},      {"OnCreate", false, true, 1, 2},  {"OnEnable", false, true, 1, 2},
        {"OnStart", false, true, 2, 3},
        // Trigger hooks come after the frame's first physics step.
        {"OnTriggerEnter", false, false, 1, 2, true}, {"OnTriggerEnter", true, false, 1, 2, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.hook << (row.zeroWait ? " Wait(0)" : "")
                                        << (row.activatedInAFrame ? " activated in a tick" : ""));
        World world;
        GameObject& object = world.CreateObject("probe");
        // Inactive while it is set up: OnCreate and OnEnable must not run before the probe knows
        // which hook to use.
        object.SetActive(false);
        HookProbe& probe = object.AddComponent<HookProbe>();
        probe.hook = row.hook;
        probe.zeroWait = row.zeroWait;
        if (row.inTrigger) {
            // The smallest scene that raises a trigger enter: a body on the probe, overlapping a
            // trigger box that stands still.
            object.AddComponent<SphereCollider>().radius = 0.5f;
            object.AddComponent<PhysicsBody>();
            world.CreateObject("zone").AddComponent<BoxCollider>().isTrigger = true;
        }
        if (row.activatedInAFrame) {
            world.CreateObject("switch").AddComponent<HookProbe>().activateInTick = &object;
        } else {
            object.SetActive(true);
        }
        world.RunFrames(4, 0.02f);  // one physics step a frame
        EXPECT_EQ(probe.begun, row.begun);
        EXPECT_EQ(probe.resumed, row.resumed);
    }
}

}  // namespace
}  // namespace qm
