// Options that are on unless switched off: each case runs both ways, so a switch the tween system
// ignored would fail one side.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/tween/Tweens.h"
#include "support/TestWorld.h"

namespace qm {
namespace {

class TweenSwitchTest : public test::WorldTest {
protected:
    Transform& t = world.CreateObject("Target").transform();

    void Run(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) world.Step(dt);
    }
};

// A completed tween is killed by default; one kept with SetAutoKill(false) stays, completed, and
// replays from its start on Restart. Either way of completing (running out, Complete()) counts.
TEST_F(TweenSwitchTest, AutoKillDecidesWhetherACompletedTweenOrSequenceStays) {
    struct Row {
        const char* what;
        bool sequence;
        bool completeByCall;
        bool autoKill;
    };
    const Row rows[] = {
        {"tween run out", false, false, true},         {"tween run out, kept", false, false, false},
        {"tween Complete()", false, true, true},       {"tween Complete(), kept", false, true, false},
        {"sequence run out", true, false, true},       {"sequence run out, kept", true, false, false},
        {"sequence Complete()", true, true, true},     {"sequence Complete(), kept", true, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        t.SetLocalPosition(Vec3(0.f));
        int completed = 0;
        Tween tween;
        if (row.sequence) {
            Sequence s = Tweens::NewSequence();
            s.Append(Tweens::LocalMove(t, {2.f, 0.f, 0.f}, 0.2f).SetEase(Ease::Linear));
            tween = s;
        } else {
            tween = Tweens::LocalMove(t, {2.f, 0.f, 0.f}, 0.2f).SetEase(Ease::Linear);
        }
        tween.OnComplete([&] { ++completed; });
        if (!row.autoKill) tween.SetAutoKill(false);
        if (row.completeByCall) {
            tween.Complete();
        } else {
            Run(3);
        }
        EXPECT_EQ(t.localPosition(), Vec3(2.f, 0.f, 0.f));
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(tween.IsActive(), !row.autoKill);
        EXPECT_EQ(tween.IsComplete(), !row.autoKill);  // a killed tween reads as not complete

        // Only a kept tween replays; a killed handle does nothing.
        tween.Restart();
        Run(1);
        if (row.autoKill) {
            EXPECT_EQ(t.localPosition(), Vec3(2.f, 0.f, 0.f));
        } else {
            EXPECT_NEAR(t.localPosition().x, 1.f, 1e-4f);
            Run(2);
            EXPECT_EQ(completed, 2);
            EXPECT_TRUE(tween.IsActive());
            tween.Kill();
        }
    }
}

// A shake fades out by default: its late points shrink toward rest. Without fadeOut the late
// points swing as wide as the early ones.
TEST_F(TweenSwitchTest, ShakeFadesOutUnlessToldNot) {
    constexpr float kStrength = 0.2f;
    for (const bool fadeOut : {true, false}) {
        SCOPED_TRACE(fadeOut ? "fadeOut" : "no fadeOut");
        t.SetLocalPosition(Vec3(0.f));
        // 15 points over 0.5 s; with fading, point i of 15 reaches (1 - i / 15) of the strength.
        Tween shake = Tweens::ShakePosition(t, 0.5f, kStrength, 30.f, 90.f, false, fadeOut).SetEase(Ease::Linear);
        float early = 0.f, late = 0.f;
        for (int i = 1; i <= 100; ++i) {
            world.Step(0.005f);
            const float offset = glm::length(t.localPosition());
            if (i <= 30) early = std::max(early, offset);
            if (i > 80) late = std::max(late, offset);
        }
        EXPECT_FALSE(shake.IsActive());
        EXPECT_NEAR(glm::length(t.localPosition()), 0.f, 1e-5f);  // at rest either way
        EXPECT_GT(early, 0.7f * kStrength);
        if (fadeOut) {
            EXPECT_LE(late, 0.2f * kStrength + 1e-5f);  // the last fifth: points 12..14 of 15
        } else {
            EXPECT_GT(late, 0.9f * kStrength);
        }
    }
}

}  // namespace
}  // namespace qm
