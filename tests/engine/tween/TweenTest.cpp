/*
 * Drives single tweens through a test world and checks what they write, when they complete and
 * what becomes of their records. A tween made through Tweens is held by a handle, advanced by
 * world.Step or TweenSystem::Advance, and killed on completion unless SetAutoKill(false) keeps it.
 * Killing takes effect on the handle at once, but the record is freed by a later update, so tests
 * that rely on reuse run one between the kill and the next creation. TweenTest supplies the world,
 * the log and a target; one test runs without a world to see creation refused.
 */
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/tween/TweenSystem.h"
#include "support/TestWorld.h"

namespace qm {
namespace {

class TweenTest : public test::WorldTest {
protected:
    GameObject& object = world.CreateObject("Target");
    Transform& t = object.transform();

    void Run(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) world.Step(dt);
    }
};

// A component that owns a plain float field, as the UI's slider and canvas group do.
class Gauge : public Component {
public:
    // Tweens::Value writes straight to this field, with the component passed along as the tween's
    // target.
    float value = 0.f;
};

TEST_F(TweenTest, MoveUsesOutQuadByDefaultAndIsKilledWhenComplete) {
    int completed = 0;
    Tween tween = Tweens::Move(t, {10.f, 0.f, 0.f}, 1.f).OnComplete([&] { ++completed; });
    Run(5);
    EXPECT_NEAR(t.position().x, 7.5f, 1e-3f);  // out-quad at half time
    EXPECT_TRUE(tween.IsPlaying());
    Run(5);
    EXPECT_FLOAT_EQ(t.position().x, 10.f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tween.IsActive());
    Run(3);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenFirstMoves) {
    Tweens::LocalMove(t, {0.f, 4.f, 0.f}, 1.f).SetEase(Ease::Linear);
    t.SetLocalPosition({0.f, 2.f, 0.f});  // moved after creation, before the first update
    // Half of the way from 2 to 4 is 3; a start taken at creation would be 0 and give 2.
    Run(5);
    EXPECT_NEAR(t.localPosition().y, 3.f, 1e-4f);
}

TEST_F(TweenTest, KeptValueTweenRestartsFromChangedStartAndEnd) {
    Gauge& gauge = object.AddComponent<Gauge>();
    gauge.value = 1.f;
    Tween bar = Tweens::Value(gauge, gauge.value, 1.f, 0.1f).SetEase(Ease::Linear).SetAutoKill(false);
    Run(2);
    ASSERT_TRUE(bar.IsComplete());
    ASSERT_TRUE(bar.IsActive());

    bar.ChangeValues(gauge.value, 0.5f);  // each hit slides from where the bar stands
    // Restart writes the start value at once, so the bar does not wait for a frame to show it.
    // From 1 to 0.5, half of 0.1 s then gives 0.75.
    bar.Restart();
    EXPECT_FLOAT_EQ(gauge.value, 1.f);
    Run(1, 0.05f);
    EXPECT_NEAR(gauge.value, 0.75f, 1e-4f);
    bar.ChangeValues(gauge.value, 0.25f);  // a new value mid-slide starts from the point reached
    bar.Restart();
    EXPECT_NEAR(gauge.value, 0.75f, 1e-4f);
    Run(1, 0.05f);
    EXPECT_NEAR(gauge.value, 0.5f, 1e-4f);
    // New values leave the length alone: the slide from 0.75 to 0.25 again takes 0.1 s and passes
    // 0.5 at half time.
    EXPECT_FLOAT_EQ(bar.Duration(), 0.1f);
    Run(1, 0.05f);
    EXPECT_FLOAT_EQ(gauge.value, 0.25f);
    EXPECT_TRUE(bar.IsComplete());
}

TEST_F(TweenTest, PausedKeptMoveIsShownAtItsNewStartOnRestartAndCompletesEachTime) {
    int returned = 0;
    Tween rise = Tweens::Move(t, {0.f, 0.f, 0.f}, 0.3f).SetAutoKill(false).OnComplete([&] { ++returned; });
    // Paused before its first update, the tween must not complete during these frames. Start and
    // end are both 0, so the position cannot show that; an early completion would put returned one
    // ahead of use in the loop.
    rise.Pause();
    Run(5);
    EXPECT_EQ(t.position(), Vec3(0.f));
    for (int use = 1; use <= 2; ++use) {
        const Vec3 start(static_cast<float>(use), 0.f, 0.f);
        rise.ChangeValues(start, start + Vec3(0.f, 3.f, 0.f));
        rise.Restart();
        EXPECT_EQ(t.position(), start);
        Run(4);
        EXPECT_EQ(t.position(), start + Vec3(0.f, 3.f, 0.f));
        EXPECT_EQ(returned, use);
    }
}

TEST_F(TweenTest, KeptPunchReplaysAfterCompletionAndReturnsToRest) {
    Tween punch = Tweens::PunchScale(t, {0.f, -0.2f, 0.f}, 0.1f, 1.f, 0.8f)
                      .SetEase(Ease::InOutBounce)
                      .SetAutoKill(false);
    punch.Pause();
    for (int hit = 0; hit < 2; ++hit) {
        punch.Restart();
        // Rest is a scale of 1 and the punch points down, so the lowest value measures its reach.
        float lowest = 1.f;
        for (int i = 0; i < 10; ++i) {
            world.Step(0.01f);
            lowest = std::min(lowest, t.localScale().y);
            EXPECT_FLOAT_EQ(t.localScale().x, 1.f);
        }
        // Ten frames of 0.01 s add up to the duration only within rounding, so one more makes sure
        // of the end.
        Run(1, 0.01f);
        EXPECT_LT(lowest, 0.95f) << "hit " << hit;
        EXPECT_NEAR(t.localScale().y, 1.f, 1e-5f);
        EXPECT_TRUE(punch.IsComplete());
    }
}

TEST_F(TweenTest, ShakeStaysWithinStrengthAndComesBackToRest) {
    t.SetLocalPosition({5.f, 0.f, 0.f});
    Tween shake = Tweens::ShakePosition(t, 0.5f, 0.2f, 30.f, 90.f, false, true).SetAutoKill(false);
    float farthest = 0.f;
    for (int i = 0; i < 50; ++i) {
        world.Step(0.01f);
        const Vec3 d = t.localPosition() - Vec3(5.f, 0.f, 0.f);
        farthest = std::max(farthest, std::max({std::abs(d.x), std::abs(d.y), std::abs(d.z)}));
    }
    Run(1, 0.01f);
    EXPECT_GT(farthest, 0.02f);
    EXPECT_LE(farthest, 0.2f + 1e-5f);
    EXPECT_NEAR(Distance(t.localPosition(), {5.f, 0.f, 0.f}), 0.f, 1e-5f);
    EXPECT_TRUE(shake.IsComplete());
}

TEST_F(TweenTest, SnappedShakeWritesWholeUnits) {
    const Vec3 start = t.localPosition();
    // Offsets below half a unit round to nothing, so the strength has to be well above one for the
    // snapped shake to be seen moving.
    Tweens::ShakePosition(t, 0.2f, 8.f, 30.f, 90.f, true, false);
    int moved = 0;
    for (int i = 0; i < 20; ++i) {
        world.Step(0.01f);
        const Vec3 p = t.localPosition();
        EXPECT_EQ(p, glm::round(p));
        if (p != start) ++moved;
    }
    // Whole units, but a shake all the same: most frames of an 8-unit shake leave the start.
    EXPECT_GT(moved, 10);
}

TEST_F(TweenTest, PhysicsStepAndUnscaledTweensAtTimeScaleZero) {
    GameObject& fixed = world.CreateObject("Fixed");
    GameObject& real = world.CreateObject("Unscaled");
    Tweens::Move(t, {1.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear);
    Tweens::Move(fixed.transform(), {1.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear).SetUpdate(UpdateMode::Fixed);
    Tweens::Move(real.transform(), {1.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear).SetUpdate(UpdateMode::Unscaled);

    world.Step(0.05f);  // two physics steps of 0.02
    EXPECT_NEAR(t.position().x, 0.05f, 1e-5f);
    EXPECT_NEAR(fixed.transform().position().x, 0.04f, 1e-5f);
    EXPECT_NEAR(real.transform().position().x, 0.05f, 1e-5f);

    // At time scale 0 neither scaled frames nor physics steps advance; the unscaled tween gains 5
    // × 0.1 s and goes from 0.05 to 0.55.
    world.time().timeScale = 0.f;
    Run(5);
    EXPECT_NEAR(t.position().x, 0.05f, 1e-5f);
    EXPECT_NEAR(fixed.transform().position().x, 0.04f, 1e-5f);
    EXPECT_NEAR(real.transform().position().x, 0.55f, 1e-4f);
}

TEST_F(TweenTest, DestroyedTargetStopsTheTweenWithoutTouchingIt) {
    float outside = 0.f;
    Gauge& gauge = world.CreateObject("Gauge").AddComponent<Gauge>();
    int completed = 0;
    // The callbacks use only a local outside the component, so a call made after the component is
    // gone would show as a changed number and not as a read of freed memory.
    Tween value = Tweens::Value(&gauge, [&] { return outside; }, [&](float v) { outside = v; }, 1.f, 1.f)
                      .OnComplete([&] { ++completed; });
    Tween move = Tweens::Move(t, {1.f, 0.f, 0.f}, 1.f).OnComplete([&] { ++completed; });
    Run(2);
    const float before = outside;
    EXPECT_GT(before, 0.f);
    world.DestroyImmediate(&gauge);
    // t refers into this object and must not be read from here on.
    world.Destroy(&object);
    Run(3);
    EXPECT_FLOAT_EQ(outside, before);
    EXPECT_FALSE(value.IsActive());
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, YoyoAndRestartLoops) {
    Gauge& g = object.AddComponent<Gauge>();
    int done = 0;
    Tween yoyo = Tweens::Value(g, g.value, 10.f, 1.f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] {
        ++done;
    });
    Run(15);
    EXPECT_NEAR(g.value, 5.f, 1e-3f);  // halfway back
    EXPECT_EQ(yoyo.CompletedLoops(), 1);
    Run(5);
    EXPECT_NEAR(g.value, 0.f, 1e-5f);
    EXPECT_EQ(done, 1);

    Gauge& h = world.CreateObject("h").AddComponent<Gauge>();
    Tweens::Value(h, h.value, 1.f, 0.5f).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++done; });
    Run(7);
    EXPECT_NEAR(h.value, 0.4f, 1e-3f);  // 0.7 s: second loop, 0.2 s in
    Run(8);
    EXPECT_FLOAT_EQ(h.value, 1.f);
    // done is shared with the yoyo: 2 means one completion for all three loops, and none extra
    // from the first tween.
    EXPECT_EQ(done, 2);
}

TEST_F(TweenTest, EndlessLoopKeepsGoingUntilKilled) {
    Gauge& g = object.AddComponent<Gauge>();
    Tween spin = Tweens::Value(g, g.value, 1.f, 0.1f).SetEase(Ease::Linear).SetLoops(-1);
    // 0.25 s is two full loops of 0.1 s and half of a third.
    Run(25, 0.01f);
    EXPECT_NEAR(g.value, 0.5f, 1e-3f);
    EXPECT_EQ(spin.CompletedLoops(), 2);
    spin.Kill();
    Run(3, 0.01f);
    EXPECT_NEAR(g.value, 0.5f, 1e-3f);
    EXPECT_FALSE(spin.IsActive());
}

TEST_F(TweenTest, PausePlayCompleteAndKillWithCompletion) {
    Tween tween = Tweens::Move(t, {2.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear);
    Run(2);
    tween.Pause();
    Run(5);
    EXPECT_NEAR(t.position().x, 0.4f, 1e-4f);
    tween.Play();
    Run(1);
    EXPECT_NEAR(t.position().x, 0.6f, 1e-4f);
    int completed = 0;
    tween.OnComplete([&] { ++completed; });
    // Passing true completes first: the target goes to its end value and the callback runs,
    // although it was added halfway through.
    tween.Kill(true);
    EXPECT_FLOAT_EQ(t.position().x, 2.f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, KillByTargetReachesSequencesButNotOthers) {
    GameObject& other = world.CreateObject("Other");
    Tweens::Move(t, {1.f, 0.f, 0.f}, 1.f);
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::Scale(t, 2.f, 1.f));
    Tween keep = Tweens::Move(other.transform(), {1.f, 0.f, 0.f}, 1.f);
    // Killed before any update, so neither target value has changed. The sequence is found through
    // its step's target and counts once together with that step; the move is the other.
    EXPECT_EQ(Tweens::Kill(t), 2);
    EXPECT_FALSE(s.IsActive());
    Run(2);
    EXPECT_EQ(t.position(), Vec3(0.f));
    EXPECT_EQ(t.localScale(), Vec3(1.f));
    EXPECT_TRUE(keep.IsActive());
    EXPECT_GT(other.transform().position().x, 0.f);
}

TEST_F(TweenTest, StaleHandleNeverReachesTheRecordThatReusedItsSlot) {
    Tween first = Tweens::Move(t, {1.f, 0.f, 0.f}, 1.f);
    first.Kill();
    Run(1);  // the slot is reclaimed
    Tween second = Tweens::Move(t, {3.f, 0.f, 0.f}, 1.f);
    // Equal indices are the premise: the old handle must be told from the new one by something
    // other than its slot.
    EXPECT_EQ(first.Index(), second.Index());
    first.Kill();
    first.Pause();
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsPlaying());
}

// A record handed out again keeps nothing of its last tween: a move made in it plays exactly as a
// move made in a record never used before.
TEST_F(TweenTest, AReusedRecordPlaysAsAFreshOne) {
    // The old tween sets many options away from their defaults, so anything left behind would show
    // below: yoyo loops would carry the move back, keeping it would leave it active, and a left
    // callback would raise oldCallbacks.
    int oldCallbacks = 0;
    Tween old = Tweens::ScaleAxis(t, 1, 3.f, 0.4f)
                    .SetEase(Ease::InOutSine)
                    .SetLoops(4, LoopType::Yoyo)
                    .SetSnapping(true)
                    .SetAutoKill(false)
                    .SetUpdate(UpdateMode::Unscaled)
                    .OnStart([&] { ++oldCallbacks; })
                    .OnComplete([&] { ++oldCallbacks; });
    Run(1);
    ASSERT_EQ(oldCallbacks, 1);
    old.Kill();
    Run(1);  // reclaimed
    t.SetPosition({0.f, 0.f, 0.f});
    t.SetLocalScale({1.f, 1.f, 1.f});

    GameObject& other = world.CreateObject("Other");
    Tween reused = Tweens::Move(t, {2.f, 4.f, -6.f}, 0.5f);
    ASSERT_EQ(reused.Index(), old.Index());
    // More records than any one before: this one comes from a new block.
    std::vector<Tween> filler;
    // The first block holds 256 records, so 300 tweens that live through the test push the next
    // one past it. They move an object that is not compared.
    for (int i = 0; i < 300; ++i) filler.push_back(Tweens::Move(other.transform(), {0.f, 0.f, 0.f}, 5.f));
    GameObject& fresh = world.CreateObject("Fresh");
    Tween first = Tweens::Move(fresh.transform(), {2.f, 4.f, -6.f}, 0.5f);
    ASSERT_GE(first.Index(), 256u);
    for (int frame = 0; frame < 8; ++frame) {
        Run(1);
        // Compared exactly, since both do the same arithmetic. Leftover snapping would show in the
        // first frame: at 0.1 of 0.5 s out-quad gives 0.36, so x is 0.72 and not 1.
        EXPECT_EQ(t.position(), fresh.transform().position()) << "frame " << frame;
        EXPECT_EQ(reused.IsActive(), first.IsActive()) << "frame " << frame;
    }
    EXPECT_EQ(t.position(), Vec3(2.f, 4.f, -6.f));
    EXPECT_EQ(t.localScale(), Vec3(1.f));
    EXPECT_FALSE(reused.IsActive());
    EXPECT_EQ(oldCallbacks, 1);
}

// A tween killed by another's callback after its own step in the same update leaves the running
// list: the record it frees, made into a new tween, runs after the tweens made before that one
// (so the last made writes last), not in the killed one's old place.
TEST_F(TweenTest, ATweenKilledLaterInTheSameUpdateGivesUpItsPlaceInTheRunningOrder) {
    TweenSystem& tweens = TweenSystem::Of(world);
    GameObject& other = world.CreateObject("Other");
    Tween a = Tweens::Move(t, {10.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear);
    Tween b = Tweens::Move(t, {-10.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear);
    // This tween is kept so that its own record stays in use; a's is then the one freed for d.
    Tweens::Move(other.transform(), {1.f, 0.f, 0.f}, 0.01f).SetAutoKill(false).OnComplete([&] { a.Kill(); });
    // A crowd after them, so the list is long enough to be passed the way a battle's is.
    GameObject& crowd = world.CreateObject("Crowd");
    for (int i = 0; i < 100; ++i) Tweens::Scale(crowd.transform(), 2.f, 10.f);
    tweens.Advance(UpdateMode::Frame, 0.1f);  // a, then b, then the callback kills a
    // a takes x a tenth of the way to 10; b, starting from there, a tenth of the way to -10.
    const float afterA = 1.f;
    EXPECT_NEAR(t.position().x, afterA + 0.1f * (-10.f - afterA), 1e-5f);
    // Advancing the physics pass frees killed records without moving the frame tweens, so b's
    // progress stays at one tenth.
    tweens.Advance(UpdateMode::Fixed, 0.1f);  // a's record is reclaimed
    Tween d = Tweens::Move(t, {5.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear);
    ASSERT_EQ(d.Index(), a.Index());
    tweens.Advance(UpdateMode::Frame, 0.1f);
    // b, now two tenths of its way, then d, starting from where b put it, a tenth of its way.
    const float afterB = afterA + 0.2f * (-10.f - afterA);
    // With numbers: b puts x at -1.2 and d takes it to -1.2 + 0.1 × 6.2 = -0.58. Had d run in a's
    // old place, b would have written last and left -1.2.
    EXPECT_NEAR(t.position().x, afterB + 0.1f * (5.f - afterB), 1e-5f);
    EXPECT_TRUE(b.IsPlaying());
    EXPECT_TRUE(d.IsPlaying());
}

// A killed tween's record lets go of everything its callbacks hold once it is reclaimed, for
// every kind of callback a tween can carry.
TEST_F(TweenTest, AReclaimedRecordLetsGoOfItsCallbacks) {
    Gauge& gauge = object.AddComponent<Gauge>();
    Color colour{0.f, 0.f, 0.f, 1.f};
    using Make = Tween (*)(Transform&, Gauge&, Color&, const std::shared_ptr<int>&);
    // Each case copies held into one kind of callback, so the use count tells whether the record
    // still owns it. The outer lambdas capture nothing themselves, which lets them convert to the
    // plain function pointer Make.
    const std::vector<std::pair<const char*, Make>> cases{
        {"float value", [](Transform&, Gauge& g, Color&, const std::shared_ptr<int>& held) {
             return Tweens::Value(&g, [held, &g] { return g.value + static_cast<float>(*held); },
                                  [held, &g](float v) { g.value = v; }, 1.f, 1.f);
         }},
        {"colour value", [](Transform&, Gauge& g, Color& c, const std::shared_ptr<int>& held) {
             return Tweens::Value(&g, [held, &c] { return c; }, [held, &c](const Color& v) { c = v; }, Color{1, 1, 1, 1}, 1.f);
         }},
        {"on start", [](Transform& t, Gauge&, Color&, const std::shared_ptr<int>& held) {
             return Tweens::Move(t, {1.f, 0.f, 0.f}, 1.f).OnStart([held] {});
         }},
        {"on complete", [](Transform& t, Gauge&, Color&, const std::shared_ptr<int>& held) {
             return Tweens::PunchScale(t, {0.2f, 0.2f, 0.2f}, 1.f, 5.f, 1.f).OnComplete([held] {});
         }},
    };
    for (const auto& [name, make] : cases) {
        auto held = std::make_shared<int>(0);
        Tween tween = make(t, gauge, colour, held);
        ASSERT_TRUE(tween.IsActive()) << name;
        Run(1);
        EXPECT_GT(held.use_count(), 1) << name << ": the tween holds its callbacks while it lives";
        tween.Kill();
        Run(1);  // reclaimed
        EXPECT_EQ(held.use_count(), 1) << name;
    }
}

TEST_F(TweenTest, WrongValueKindAndBadArgumentsAreReported) {
    Tween move = Tweens::Move(t, {1.f, 0.f, 0.f}, 1.f);
    // A move holds vectors, so a float end does not fit it; the mismatch is logged.
    move.ChangeEndValue(0.5f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Tween: the new value's kind does not match the tween's"));
    EXPECT_FALSE(Tweens::ScaleAxis(t, 3, 1.f, 1.f).IsActive());
    EXPECT_TRUE(log.ContainsSubstring("scale axis must be 0 (x), 1 (y) or 2 (z)"));
    EXPECT_FALSE(Tweens::Value(nullptr, std::function<float()>(), [](float) {}, 1.f, 1.f).IsActive());
    // Removes the first move, so that only the zero-length one can bring x to 1 within two frames.
    move.Kill();
    Tweens::Move(t, {1.f, 0.f, 0.f}, -1.f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Tween: a negative duration counts as 0"));
    Run(2);
    EXPECT_FLOAT_EQ(t.position().x, 1.f);
    Tween none;
    none.Restart();  // a default handle names nothing and does nothing
    EXPECT_FALSE(none.IsActive());
}

TEST_F(TweenTest, JumpHopsAndLands) {
    // Frames of 0.125 s are exact in binary, so the samples land on the hop's top at 0.25 s and on
    // the gap at 0.5 s.
    Tween jump = Tweens::Jump(t, {4.f, 0.f, 0.f}, 1.f, 2, 1.f).SetEase(Ease::Linear);
    Run(2, 0.125f);
    EXPECT_NEAR(t.position().x, 1.f, 1e-4f);
    EXPECT_NEAR(t.position().y, 1.f, 1e-4f);  // top of the first hop
    Run(2, 0.125f);
    EXPECT_NEAR(t.position().y, 0.f, 1e-4f);  // between hops
    Run(4, 0.125f);
    EXPECT_EQ(t.position(), Vec3(4.f, 0.f, 0.f));
    EXPECT_FALSE(jump.IsActive());
}

TEST_F(TweenTest, SteadyUseRecyclesRecords) {
    auto& tweens = TweenSystem::Of(world);
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 50; ++i) Tweens::Move(t, {1.f, 0.f, 0.f}, 0.05f);
        // The first frame completes the 0.05 s tweens; the second lets their records be freed
        // before the next round.
        Run(2);
    }
    EXPECT_EQ(tweens.LiveCount(), 0);
    EXPECT_EQ(tweens.RunningCount(UpdateMode::Frame), 0);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

TEST(TweenWithoutWorld, IsRefusedWithAnError) {
    // A plain TEST has no fixture to make a world. One still alive from another test could be used
    // instead, so its absence is asserted first.
    ASSERT_EQ(World::CurrentOrNull(), nullptr);
    LogCapture log;
    GameObject loose("Loose");
    EXPECT_FALSE(Tweens::Move(loose.transform(), {1.f, 0.f, 0.f}, 1.f).IsActive());
    EXPECT_FALSE(Tweens::NewSequence().IsActive());
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Tween: there is no world to run tweens in"));
}

// Loop counts as stored: below -1 is forever like -1, and 0 plays once like 1.
TEST_F(TweenTest, LoopCountsOutOfRange) {
    struct Row {
        int loops;
        bool completes;
        int completedLoops;  // after 1 s of a 0.1 s tween
    };
    const Row rows[] = {{1, true, 1}, {3, true, 3}, {0, true, 1}, {-1, false, 20}, {-5, false, 20}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "SetLoops(" << row.loops << ")");
        Gauge& g = world.CreateObject("g").AddComponent<Gauge>();
        int completions = 0;
        // Kept after completion, because a killed tween no longer reports itself complete.
        Tween tween = Tweens::Value(g, g.value, 1.f, 0.1f)
                          .SetEase(Ease::Linear)
                          .SetLoops(row.loops)
                          .SetAutoKill(false)
                          .OnComplete([&] { ++completions; });
        Run(20, 0.05f);
        EXPECT_EQ(tween.IsComplete(), row.completes);
        EXPECT_EQ(completions, row.completes ? 1 : 0);
        // For rows that complete, both bounds are the same number, so the count is exact. An
        // endless row fits ten loops of 0.1 s into 20 × 0.05 s; 9 allows for rounding, and 20 is
        // only a loose ceiling.
        EXPECT_GE(tween.CompletedLoops(), row.completes ? row.completedLoops : 9);
        EXPECT_LE(tween.CompletedLoops(), row.completedLoops);
        tween.Kill();
    }
}

// A duration of zero or less jumps to the end at the first update and completes once.
TEST_F(TweenTest, DurationsOfZeroOrLessCompleteAtOnce) {
    for (const float duration : {0.f, -1.f, -0.001f}) {
        SCOPED_TRACE(duration);
        Gauge& g = world.CreateObject("g").AddComponent<Gauge>();
        int completions = 0;
        Tweens::Value(g, g.value, 4.f, duration).OnComplete([&] { ++completions; });
        // One frame of 0.01 s has to be enough, negative durations included; the later frames
        // check that completion is not repeated.
        Run(1, 0.01f);
        EXPECT_EQ(g.value, 4.f);
        EXPECT_EQ(completions, 1);
        Run(3, 0.01f);
        EXPECT_EQ(completions, 1);
    }
}

}  // namespace
}  // namespace qm
