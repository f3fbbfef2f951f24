/*
 * Checks how an Animator moves through a controller's states as the world steps, and which events
 * it sends on the way. Each update scales the elapsed time by the playback speed and the state's
 * speed parameter, moves the playhead, fires the events it passes and follows loops, next states
 * or a running cross-fade. The fixture registers a small controller from text, and Recorder
 * components on the object write the received events into one shared list. Play and SetController
 * take effect at once, while events wait for a step that advances time.
 */
#include "engine/animation/Animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/animation/AnimatorControllerLibrary.h"
#include "support/TestWorld.h"

namespace qm {
namespace {

// Loop: 1 s with events at its start, a quarter and its end. Once: 0.5 s, then Loop.
constexpr const char* kController = R"({
  "defaultState": "Loop",
  "parameters": {"Attack": 1},
  "states": [
    {"name": "Loop", "length": 1, "loop": true,
     "events": [{"time": 0, "name": "begin"}, {"time": 0.25, "name": "hit"}, {"time": 1, "name": "end"}]},
    {"name": "Once", "length": 0.5, "next": "Loop", "speedParameter": "Attack",
     "events": [{"time": 0.2, "name": "once"}]},
    {"name": "Hold", "length": 0.5, "events": [{"time": 0.5, "name": "held"}]},
    {"name": "Other", "length": 2, "loop": true}
  ]})";

// Writes each event name, behind its tag, to a shared list. The name is recorded before react
// runs, so an event that triggers a state change is still in the list.
class Recorder : public Component, public AnimationEventReceiver {
public:
    // Not owned, and used without a null check, so it must be set before the first event arrives;
    // Listen points it at the fixture's list.
    std::vector<std::string>* log = nullptr;
    std::string tag;
    std::function<void(std::string_view)> react;
    void OnAnimationEvent(std::string_view name) override {
        log->push_back(tag + std::string(name));
        if (react) react(name);
    }
};

class AnimatorTest : public test::WorldTest {
protected:
    // Registering from text makes the name known to SetController without a content file.
    void SetUp() override { ASSERT_TRUE(AnimatorControllerLibrary::Register("Test", kController)); }

    // Created after the base fixture's world, which this initializer needs. The name Model appears
    // in the warnings that the tests expect.
    GameObject& object = world.CreateObject("Model");
    std::vector<std::string> events;

    // Leaves the animator in Loop at time 0. The event at time 0 has not fired yet, so a receiver
    // added afterwards still gets it with the first step.
    Animator& Make() {
        Animator& a = object.AddComponent<Animator>();
        a.SetController("Test");
        return a;
    }
    Recorder& Listen(GameObject& on, std::string tag = "") {
        Recorder& r = on.AddComponent<Recorder>();
        r.log = &events;
        r.tag = std::move(tag);
        return r;
    }
};

TEST_F(AnimatorTest, EntersTheDefaultStateAndReportsNormalizedTime) {
    Animator& a = Make();
    world.Step(0.25f);
    EXPECT_EQ(a.CurrentStateName(), "Loop");
    EXPECT_NEAR(a.NormalizedTime(), 0.25f, 1e-5f);
    world.Step(0.25f);
    world.Step(0.25f);
    world.Step(0.3f);
    // The steps add up to 1.05 s, which is 0.05 s into the second pass of a 1 s loop.
    EXPECT_NEAR(a.NormalizedTime(), 0.05f, 1e-4f);  // wrapped into the second pass
}

TEST_F(AnimatorTest, EventsFireOncePerPassInOrderEvenAcrossLargeSteps) {
    Animator& a = Make();
    Listen(object);
    a.speed = 10.f;
    world.Step(0.25f);  // 2.5 s of a 1 s loop in one update
    // Two full passes give three events each, and the half pass left over reaches begin and hit.
    // At the seam, end comes before the next begin although both belong to the same moment.
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "hit", "end", "begin", "hit", "end", "begin", "hit"}));
    events.clear();
    a.speed = 1.f;
    world.Step(0.25f);
    world.Step(0.25f);  // lands exactly on the end: the next pass begins with the next update
    EXPECT_EQ(events, (std::vector<std::string>{"end"}));
    world.Step(0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"end", "begin"}));
}

TEST_F(AnimatorTest, SmallStepsGiveTheSameEventsAsOneLargeStep) {
    Animator& a = Make();
    Listen(object);
    for (int i = 0; i < 250; ++i) world.Step(0.01f);
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "hit", "end", "begin", "hit", "end", "begin", "hit"}));
    // Adding 0.01 250 times gathers rounding error, hence the wider tolerance.
    EXPECT_NEAR(a.NormalizedTime(), 0.5f, 1e-3f);
}

TEST_F(AnimatorTest, NonLoopingClipRunsOnIntoItsNextStateWithinOneStep) {
    Animator& a = Make();
    Listen(object);
    a.Play("Once");
    world.Step(0.3f);  // 0.3 of 0.5
    EXPECT_EQ(events, (std::vector<std::string>{"once"}));
    world.Step(0.3f);  // ends at 0.5, then 0.1 into Loop
    EXPECT_EQ(a.CurrentStateName(), "Loop");
    EXPECT_NEAR(a.StateTime(), 0.1f, 1e-5f);
    // The time left over is spent in Loop within the same update, so Loop's event at time 0 fires
    // as well.
    EXPECT_EQ(events, (std::vector<std::string>{"once", "begin"}));
}

TEST_F(AnimatorTest, ClipWithoutNextHoldsItsLastFrameAndFiresItsEndOnce) {
    Animator& a = Make();
    Listen(object);
    a.Play("Hold");
    // One second in total for a 0.5 s clip: the third step reaches the end, and the last two must
    // not fire held again.
    for (int i = 0; i < 5; ++i) world.Step(0.2f);
    EXPECT_EQ(a.CurrentStateName(), "Hold");
    EXPECT_FLOAT_EQ(a.NormalizedTime(), 1.f);
    EXPECT_EQ(events, (std::vector<std::string>{"held"}));
}

TEST_F(AnimatorTest, SpeedParameterAndPlaybackSpeedMultiply) {
    Animator& a = Make();
    a.Play("Once");
    a.SetFloat("Attack", 2.f);
    a.speed = 0.5f;
    world.Step(0.2f);
    // 0.2 s times speed 0.5 times Attack 2 gives 0.2 s. Once names Attack as its speed parameter;
    // Loop has none and would ignore it.
    EXPECT_NEAR(a.StateTime(), 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(a.GetFloat("Attack"), 2.f);
    a.SetFloat("Nope", 1.f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animator on 'Model': controller 'Test' has no parameter 'Nope'"));
}

TEST_F(AnimatorTest, CrossFadeReportsTheLeftStateUntilTheFadeEnds) {
    Animator& a = Make();
    Listen(object);
    for (float step : {0.25f, 0.25f, 0.25f, 0.1f}) world.Step(step);
    events.clear();
    a.CrossFade("Other", 0.2f);  // 0.2 of Loop's 1 s, started at 0.85
    EXPECT_TRUE(a.IsInTransition());
    EXPECT_EQ(a.CurrentStateName(), "Loop");
    EXPECT_EQ(a.NextStateName(), "Other");
    world.Step(0.1f);
    // The fade length is a fraction of the state being left: 0.2 of Loop's 1 s is 0.2 s, so 0.1 s
    // is half of it. Measured on Other's 2 s, the weight would be 0.25.
    EXPECT_NEAR(a.TransitionWeight(), 0.5f, 1e-5f);
    EXPECT_NEAR(a.NormalizedTime(), 0.95f, 1e-5f);      // the left state's pose keeps moving
    EXPECT_NEAR(a.NextNormalizedTime(), 0.05f, 1e-5f);  // 0.1 of Other's 2 s
    world.Step(0.1f);
    EXPECT_FALSE(a.IsInTransition());
    EXPECT_EQ(a.CurrentStateName(), "Other");
    // Other has been running since the fade began, so it takes over at 0.2 s of its 2 s and does
    // not start again from zero.
    EXPECT_NEAR(a.NormalizedTime(), 0.1f, 1e-5f);
    EXPECT_TRUE(events.empty());  // Loop passed its end during the fade: its events had stopped
}

TEST_F(AnimatorTest, RequestingThePlayingStateKeepsItUnlessATimeIsGiven) {
    Animator& a = Make();
    world.Step(0.3f);
    // Neither request names a start time, so the playing state is left alone: no fade into itself
    // and no jump back to 0.
    a.CrossFade("Loop", 0.01f);
    a.Play("Loop");
    EXPECT_FALSE(a.IsInTransition());
    EXPECT_NEAR(a.StateTime(), 0.3f, 1e-5f);
    // An explicit time restarts the state even though it is already playing.
    a.Play("Loop", 0.f);
    EXPECT_EQ(a.StateTime(), 0.f);
    a.CrossFade("Other", 0.5f);
    a.CrossFade("Other", 0.5f);  // already heading there
    EXPECT_EQ(a.NextStateName(), "Other");
    EXPECT_EQ(a.NextNormalizedTime(), 0.f);
}

TEST_F(AnimatorTest, PlayOnAnInactiveObjectTakesEffectAtOnceAndIsKept) {
    Animator& a = Make();
    world.Step(0.1f);
    object.SetActive(false);
    a.Play("Hold");
    EXPECT_EQ(a.CurrentStateName(), "Hold");
    world.Step(0.1f);
    EXPECT_EQ(a.StateTime(), 0.f);  // not advanced while inactive
    object.SetActive(true);
    world.Step(0.1f);
    EXPECT_EQ(a.CurrentStateName(), "Hold");
    EXPECT_NEAR(a.StateTime(), 0.1f, 1e-5f);
}

TEST_F(AnimatorTest, EventsReachEveryEnabledReceiverOnTheAnimatorsObjectOnly) {
    Animator& a = Make();
    Listen(object, "first:");
    Recorder& off = Listen(object, "off:");
    Listen(object, "second:");
    GameObject& child = world.CreateObject("Child", &object);
    Listen(child, "child:");
    off.SetEnabled(false);
    a.Play("Once");
    world.Step(0.25f);
    // Receivers on the animator's own object are called in the order they were added. The disabled
    // one is skipped, and the child's is not called.
    EXPECT_EQ(events, (std::vector<std::string>{"first:once", "second:once"}));
}

TEST_F(AnimatorTest, HandlerThatChangesStateEndsThatUpdatesEvents) {
    Animator& a = Make();
    Recorder& r = Listen(object);
    // Runs inside world.Step, in the middle of the animator's own event pass.
    r.react = [&](std::string_view name) {
        if (name == "hit") a.Play("Other");
    };
    a.speed = 10.f;
    world.Step(0.25f);
    // The 2.5 s step would fire eight events. Once the handler has changed the state, the rest are
    // dropped, and the remaining time is not spent in Other either, so its time stays 0.
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "hit"}));
    EXPECT_EQ(a.CurrentStateName(), "Other");
    EXPECT_EQ(a.StateTime(), 0.f);
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesAnimation) {
    Animator& a = Make();
    Listen(object);
    world.time().timeScale = 0.f;
    for (int i = 0; i < 10; ++i) world.Step(0.1f);
    EXPECT_EQ(a.StateTime(), 0.f);
    // Not even the event at time 0 fires, since the playhead never advances.
    EXPECT_TRUE(events.empty());
}

TEST_F(AnimatorTest, UnknownStatesAndMissingControllersAreReported) {
    Animator& a = Make();
    a.Play("Flying");
    // A request for an unknown state changes nothing.
    EXPECT_EQ(a.CurrentStateName(), "Loop");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animator on 'Model': controller 'Test' has no state 'Flying'"));

    Animator& bare = world.CreateObject("Bare").AddComponent<Animator>();
    bare.Play("Idle");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animator on 'Bare' has no controller"));
    EXPECT_TRUE(bare.CurrentStateName().empty());
    world.Step(0.1f);  // advancing an animator without a controller is harmless
}

// The same names in another order: a state found in one controller is found afresh in the next.
TEST_F(AnimatorTest, AStateIsFoundByNameAfterTheControllerChanges) {
    ASSERT_TRUE(AnimatorControllerLibrary::Register("Reordered", R"({
      "defaultState": "Other",
      "states": [{"name": "Other", "length": 2, "loop": true}, {"name": "Hold", "length": 0.5},
                 {"name": "Loop", "length": 1, "loop": true}, {"name": "Once", "length": 0.5}]})"));
    Animator& a = Make();
    for (const char* name : {"Hold", "Once", "Once", "Other", "Hold"}) {
        a.Play(name);
        EXPECT_EQ(a.CurrentStateName(), name);
    }
    a.SetController("Reordered");
    // Hold is the last state played before the change and the first one after it. It moves from
    // index 2 to index 1, so an index kept from the old controller would select Loop here.
    for (const char* name : {"Hold", "Loop", "Once", "Once", "Other", "Hold"}) {
        a.Play(name);
        EXPECT_EQ(a.CurrentStateName(), name);
    }
}

TEST_F(AnimatorTest, LoadsItsControllerFromContentWhenEnabled) {
    GameObject& hero = world.CreateObject("Hero");
    // Inactive so that the controller name is in place before the animator is enabled, as enabling
    // is what loads it.
    hero.SetActive(false);
    Animator& a = hero.AddComponent<Animator>();
    a.controller = "Humanoid";
    hero.SetActive(true);
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    // The parameter starts with the value that the controller gives it.
    EXPECT_FLOAT_EQ(a.GetFloat("Attack"), 1.f);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// The playback speed and a state's speed parameter below zero count as zero: the animation holds
// where it is and fires nothing; it never runs backwards.
TEST_F(AnimatorTest, SpeedsOutOfRangeHoldThePlayhead) {
    // The expected time is 0.05 + 0.1 * speed * Attack, with each factor raised to at least 0
    // before they are multiplied. The row with -1 and -1 shows why the order matters: their plain
    // product is +1 and would move the playhead to 0.15.
    struct Row {
        float speed, attack;
        float stateTime;  // of "Once" after 0.1 s, from 0.05 s in
    };
    const Row rows[] = {
        {1.f, 1.f, 0.15f},  {2.f, 1.f, 0.25f},  {0.5f, 1.f, 0.1f}, {0.f, 1.f, 0.05f},  {-1.f, 1.f, 0.05f},
        {-0.5f, 2.f, 0.05f}, {1.f, -1.f, 0.05f}, {1.f, 0.f, 0.05f}, {-1.f, -1.f, 0.05f}, {1.f, 3.f, 0.35f},
    };
    Animator& a = Make();
    Listen(object);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "speed " << row.speed << " Attack " << row.attack);
        // One animator serves all the rows, so both factors and the position are put back before
        // the next case.
        a.speed = 1.f;
        a.SetFloat("Attack", 1.f);
        // The second argument is a fraction of the state's length, not seconds: 0.1 of 0.5 s.
        // Because a time is given, the state restarts even when the previous row left it playing.
        a.Play("Once", 0.1f);  // 0.05 s into the 0.5 s state
        world.Step(0.f);
        ASSERT_NEAR(a.StateTime(), 0.05f, 1e-5f);
        // Drops whatever the setup fired, so that the count below covers just the measured step.
        events.clear();
        a.speed = row.speed;
        a.SetFloat("Attack", row.attack);
        world.Step(0.1f);
        EXPECT_EQ(a.CurrentStateName(), "Once");
        EXPECT_NEAR(a.StateTime(), row.stateTime, 1e-5f);
        EXPECT_EQ(a.speed, row.speed);  // the field keeps what content wrote
        // The event at 0.2 s fires only when the playhead passes it.
        EXPECT_EQ(events.size(), row.stateTime >= 0.2f ? 1u : 0u);
    }
}

TEST_F(AnimatorTest, ANegativeSpeedHoldsACrossFade) {
    Animator& a = Make();
    world.Step(0.1f);
    a.CrossFade("Other", 0.25f);  // a quarter of the 2 s target: 0.5 s
    world.Step(0.1f);
    const float weight = a.TransitionWeight();
    const float next = a.NextNormalizedTime();
    // The fade has to be under way; a weight of 0 would also look held if it had never started.
    ASSERT_GT(weight, 0.f);
    a.speed = -4.f;
    // Both the weight and the target's playhead must stand still, because the fade runs on the
    // same scaled time as the states.
    world.RunFrames(3, 0.1f);
    EXPECT_FLOAT_EQ(a.TransitionWeight(), weight);
    EXPECT_FLOAT_EQ(a.NextNormalizedTime(), next);
    EXPECT_EQ(a.CurrentStateName(), "Loop");
    a.speed = 1.f;
    // With a positive speed the fade goes on from where it was held and reaches Other within these
    // frames.
    world.RunFrames(5, 0.1f);
    EXPECT_EQ(a.CurrentStateName(), "Other");
}

}  // namespace
}  // namespace qm
