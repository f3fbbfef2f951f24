/*
 * Plays sequences of tweens in a test world and checks values, callback order and lifetime after
 * known numbers of frames. The tests share one pattern: build a sequence from steps and callbacks,
 * advance it with Run, then compare the transform or the list in calls. Steps may only be added
 * before the first update, and a sequence that ends is killed unless SetAutoKill(false) keeps it.
 * Frames last 0.05 s by default, so steps of 0.1 s are seen both halfway and at their end.
 */
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/TestWorld.h"

namespace qm {
namespace {

class SequenceTest : public test::WorldTest {
protected:
    GameObject& object = world.CreateObject("Panel");
    Transform& t = object.transform();
    std::vector<std::string> calls;

    void Run(int frames, float dt = 0.05f) {
        for (int i = 0; i < frames; ++i) world.Step(dt);
    }
};

TEST_F(SequenceTest, StepsOnOnePropertyReadTheirStartWhenReached) {
    // The button bounce: up, down, back to rest, 0.1 s each, on unscaled time while paused.
    world.time().timeScale = 0.f;
    Sequence bounce = Tweens::NewSequence();
    bounce.Append(Tweens::Scale(t, 1.15f, 0.1f).SetEase(Ease::Linear))
        .Append(Tweens::Scale(t, 0.9f, 0.1f).SetEase(Ease::Linear))
        .Append(Tweens::Scale(t, 1.f, 0.1f).SetEase(Ease::Linear));
    // The steps keep their default mode; the sequence's own mode carries them along while the time
    // scale is 0.
    bounce.SetUpdate(UpdateMode::Unscaled);
    EXPECT_FLOAT_EQ(bounce.Duration(), 0.3f);
    Run(1);
    EXPECT_NEAR(t.localScale().x, 1.075f, 1e-4f);
    Run(2);
    // A start read at creation would be 1 for this step too, giving 0.95 at this point instead of
    // 1.025.
    EXPECT_NEAR(t.localScale().x, 1.025f, 1e-4f);  // 0.15 s: halfway from 1.15 down to 0.9
    Run(1);
    EXPECT_NEAR(t.localScale().x, 0.9f, 1e-4f);
    Run(1);
    EXPECT_NEAR(t.localScale().x, 0.95f, 1e-4f);
    Run(1);
    EXPECT_FLOAT_EQ(t.localScale().x, 1.f);
    EXPECT_FALSE(bounce.IsActive());
}

TEST_F(SequenceTest, StartCallbackThenOutCubicScale) {
    // The panel opening: set 0.8 at once, then grow to 1 in 0.3 s with out-cubic.
    Sequence open = Tweens::NewSequence();
    // The appended step also starts at 0, because a callback adds no length. The callback has to
    // run first: the scale step then reads 0.8 as its start, whereas reading 1 would leave nothing
    // to animate.
    open.InsertCallback(0.f, [&] { t.SetLocalScale(Vec3(0.8f)); })
        .Append(Tweens::Scale(t, 1.f, 0.3f).SetEase(Ease::OutCubic));
    open.SetUpdate(UpdateMode::Unscaled);
    Run(3);
    // Half of 0.3 s: out-cubic gives 1 - 0.5^3 = 0.875, so 0.8 + 0.2 × 0.875 = 0.975.
    EXPECT_NEAR(t.localScale().y, 0.975f, 1e-4f);
    Run(3);
    EXPECT_FLOAT_EQ(t.localScale().y, 1.f);
}

TEST_F(SequenceTest, OneStepScalesOnlyTheLocalHeight) {
    t.SetLocalScale({0.5f, 1.f, 2.f});
    Sequence grow = Tweens::NewSequence();
    grow.Append(Tweens::ScaleAxis(t, 1, 13.f, 0.5f));
    Run(5);
    EXPECT_GT(t.localScale().y, 1.f);
    EXPECT_LT(t.localScale().y, 13.f);
    // Ten frames fill the 0.5 s; the eleventh absorbs rounding in the summed frame times.
    Run(6);
    EXPECT_EQ(t.localScale(), Vec3(0.5f, 13.f, 2.f));
}

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacksKeepTheirTimes) {
    GameObject& other = world.CreateObject("Other");
    Sequence s = Tweens::NewSequence();
    // Join starts its step with the move before it, at 0, and the interval begins at the move's
    // end. The timeline is: start at 0, inserted at 0.05, joined at 0.1, move at 0.2, after
    // interval at 0.3. Neither the join nor the insertion moves the end.
    s.AppendCallback([&] { calls.push_back("start"); })
        .Append(Tweens::LocalMove(t, {1.f, 0.f, 0.f}, 0.2f).OnComplete([&] { calls.push_back("move"); }))
        .Join(Tweens::LocalMove(other.transform(), {0.f, 1.f, 0.f}, 0.1f).OnComplete([&] {
            calls.push_back("joined");
        }))
        .AppendInterval(0.1f)
        .AppendCallback([&] { calls.push_back("after interval"); })
        .InsertCallback(0.05f, [&] { calls.push_back("inserted"); });
    s.OnComplete([&] { calls.push_back("sequence"); });
    EXPECT_FLOAT_EQ(s.Duration(), 0.3f);
    Run(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "inserted"}));
    Run(1);
    EXPECT_EQ(calls.back(), "joined");
    Run(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "inserted", "joined", "move"}));
    Run(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "inserted", "joined", "move", "after interval", "sequence"}));
}

TEST_F(SequenceTest, KnockbackJumpInPhysicsStepsCompletesOnce) {
    int idle = 0;
    Sequence knock = Tweens::NewSequence();
    knock.SetUpdate(UpdateMode::Fixed);
    knock.Append(Tweens::Jump(t, {3.f, 1.f, 0.f}, 0.8f, 1, 0.5f)
                     .SetEase(Ease::Linear)
                     .SetUpdate(UpdateMode::Fixed)
                     .OnComplete([&] { ++idle; }));
    float highest = 0.f;
    for (int i = 0; i < 12; ++i) {  // 12 frames of 0.05: 30 physics steps
        world.Step(0.05f);
        // The height is sampled once a frame, after two or three physics steps, so the true peak
        // may be missed: the seventh frame ends at step 17, p = 0.68, where y is 1.376. The
        // tolerance covers that gap.
        highest = std::max(highest, t.position().y);
    }
    // y(p) = p + 4 × 0.8 × p(1 − p) peaks at p = 0.65625 with 1.378.
    EXPECT_NEAR(highest, 1.378f, 0.01f);
    EXPECT_EQ(t.position(), Vec3(3.f, 1.f, 0.f));
    // The jump ends at step 25 of 30, so the last five would expose a second completion.
    EXPECT_EQ(idle, 1);
    EXPECT_FALSE(knock.IsActive());
}

// A step of several loops plays each of them in turn inside its sequence (a yoyo's second loop
// backwards), and the step after it starts once all of them are done.
TEST_F(SequenceTest, AStepOfSeveralLoopsPlaysThemAllBeforeTheNextStep) {
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMove(t, {2.f, 0.f, 0.f}, 0.2f).SetEase(Ease::Linear).SetLoops(3, LoopType::Yoyo))
        .Append(Tweens::LocalMove(t, {2.f, 1.f, 0.f}, 0.2f).SetEase(Ease::Linear));
    const std::vector<std::pair<int, Vec3>> seen{
        {1, {0.5f, 0.f, 0.f}},   // 0.05 s: first loop, on the way out
        {5, {1.5f, 0.f, 0.f}},   // 0.25 s: second loop, on the way back
        {9, {0.5f, 0.f, 0.f}},   // 0.45 s: third loop, out again
        {12, {2.f, 0.f, 0.f}},   // 0.6 s: the three loops end out
        {14, {2.f, 0.5f, 0.f}},  // 0.7 s: halfway through the next step
    };
    int frame = 0;
    for (const auto& [at, want] : seen) {
        // Rows hold absolute frame numbers, so only the difference from the previous row is run;
        // they must stay in ascending order.
        Run(at - frame);
        frame = at;
        EXPECT_NEAR(t.localPosition().x, want.x, 1e-4f) << "frame " << at;
        EXPECT_NEAR(t.localPosition().y, want.y, 1e-4f) << "frame " << at;
    }
    Run(3);
    EXPECT_EQ(t.localPosition(), Vec3(2.f, 1.f, 0.f));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, KeptSequenceRestartsFromItsBeginning) {
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMove(t, {2.f, 0.f, 0.f}, 0.1f).SetEase(Ease::Linear))
        .Append(Tweens::LocalMove(t, {2.f, 2.f, 0.f}, 0.1f).SetEase(Ease::Linear))
        .AppendCallback([&] { calls.push_back("end"); });
    // Without this the finished sequence would be killed and Restart on its handle would do
    // nothing.
    s.SetAutoKill(false);
    Run(5);
    EXPECT_EQ(t.localPosition(), Vec3(2.f, 2.f, 0.f));
    EXPECT_TRUE(s.IsComplete());
    s.Restart();
    // Restart puts the start back at once, before any frame runs, undoing both steps.
    EXPECT_EQ(t.localPosition(), Vec3(0.f));
    Run(1);
    EXPECT_NEAR(t.localPosition().x, 1.f, 1e-4f);
    EXPECT_EQ(t.localPosition().y, 0.f);
    Run(4);
    EXPECT_EQ(t.localPosition(), Vec3(2.f, 2.f, 0.f));
    EXPECT_EQ(calls, (std::vector<std::string>{"end", "end"}));
}

TEST_F(SequenceTest, LoopingSequenceRunsItsCallbacksEachPass) {
    Sequence s = Tweens::NewSequence();
    s.AppendCallback([&] { calls.push_back("tick"); }).AppendInterval(0.1f);
    s.SetLoops(3);
    // Passes begin at 0, 0.1 and 0.2 s; the frames beyond 0.3 s show that no fourth pass begins.
    Run(8);
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, AStepWhoseTargetIsDestroyedIsSkipped) {
    GameObject& doomed = world.CreateObject("Doomed");
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMove(doomed.transform(), {5.f, 0.f, 0.f}, 0.1f).OnComplete([&] {
         calls.push_back("doomed");
     }))
        .Append(Tweens::LocalMove(t, {1.f, 0.f, 0.f}, 0.1f));
    Run(1);
    world.DestroyImmediate(&doomed);
    Run(4);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(t.localPosition(), Vec3(1.f, 0.f, 0.f));
}

TEST_F(SequenceTest, CallbackThatKillsItsSequenceStopsThePass) {
    Sequence s = Tweens::NewSequence();
    // Both callbacks sit at time 0 and would run in the same update; the kill in the first must
    // stop that pass before the second. The lambda uses s by reference, so s has to outlive the
    // frames.
    s.InsertCallback(0.f, [&] {
         calls.push_back("first");
         s.Kill();
     }).InsertCallback(0.f, [&] { calls.push_back("second"); });
    Run(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST_F(SequenceTest, AStepKilledOnItsOwnIsSkippedAndItsRecordIsNotReusedUnderTheSequence) {
    Sequence s = Tweens::NewSequence();
    Tween first = Tweens::LocalMove(t, {1.f, 0.f, 0.f}, 0.1f).SetEase(Ease::Linear);
    s.Append(first).Append(Tweens::LocalMove(t, {1.f, 2.f, 0.f}, 0.1f).SetEase(Ease::Linear)).OnComplete([&] {
        calls.push_back("sequence");
    });
    Run(1);
    // The handle still controls the step after Append. The kill comes at 0.05 s, halfway through
    // it, and the second step still has to play from 0.1 to 0.2 s.
    first.Kill();
    // Fresh tweens after the kill: had the step's record gone back to the pool, one of these
    // would sit in the sequence's list and be played, or cut off the step after it.
    Run(1);
    std::vector<Transform*> others;
    std::vector<Tween> fresh;
    for (int i = 0; i < 4; ++i) {
        others.push_back(&world.CreateObject("Other").transform());
        fresh.push_back(Tweens::LocalMove(*others.back(), {0.f, 0.f, 3.f}, 0.2f).SetEase(Ease::Linear));
    }
    Run(3);
    EXPECT_FLOAT_EQ(t.localPosition().y, 2.f);
    EXPECT_EQ(calls, (std::vector<std::string>{"sequence"}));
    for (size_t i = 0; i < fresh.size(); ++i) {
        EXPECT_TRUE(fresh[i].IsPlaying());
        EXPECT_NEAR(others[i]->localPosition().z, 2.25f, 1e-4f);  // 0.15 of 0.2 s
    }
    Run(2);
    for (const Transform* o : others) EXPECT_FLOAT_EQ(o->localPosition().z, 3.f);
}

TEST_F(SequenceTest, StepsInsertedOutOfOrderPlayByStartTimeAndRewindInReverse) {
    // Three steps on one property, added last-first; playing backwards, the earliest step is put
    // back last, so its start value wins.
    Sequence s = Tweens::NewSequence();
    s.Insert(0.2f, Tweens::LocalMove(t, {3.f, 0.f, 0.f}, 0.1f).SetEase(Ease::Linear))
        .Insert(0.f, Tweens::LocalMove(t, {1.f, 0.f, 0.f}, 0.1f).SetEase(Ease::Linear))
        .Insert(0.1f, Tweens::LocalMove(t, {2.f, 0.f, 0.f}, 0.1f).SetEase(Ease::Linear));
    s.SetLoops(2, LoopType::Yoyo);
    std::vector<float> xs;
    for (int i = 0; i < 12; ++i) {
        Run(1);
        xs.push_back(t.localPosition().x);
    }
    // Each step starts where the one before it ended, so x rises by 0.5 a frame to 3 at 0.3 s and
    // falls back the same way.
    const std::vector<float> expected{0.5f, 1.f, 1.5f, 2.f, 2.5f, 3.f, 2.5f, 2.f, 1.5f, 1.f, 0.5f, 0.f};
    ASSERT_EQ(xs.size(), expected.size());
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], expected[i], 1e-4f) << "frame " << i;
}

TEST_F(SequenceTest, StepsCannotBeAddedOnceStartedOrTwice) {
    Tween step = Tweens::LocalMove(t, {1.f, 0.f, 0.f}, 1.f);
    Sequence a = Tweens::NewSequence();
    Sequence b = Tweens::NewSequence();
    a.Append(step);
    b.Append(step);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Tween: that tween is already a step of a sequence"));
    // One update starts the sequence; before it, the Append below would be accepted.
    Run(1);
    a.Append(Tweens::Scale(t, 2.f, 1.f));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Tween: a sequence takes no new steps once it has started"));
    step.Restart();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Tween: a sequence step restarts with its sequence"));
}

}  // namespace
}  // namespace qm
