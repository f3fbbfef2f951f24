/*
 * Checks the punch, shake and jump curves as plain functions of progress from 0 to 1, with no
 * world or tween. Shake also takes a ShakeWalk that the caller keeps between calls, so the tests
 * compare a reused walk with a new one.
 */
#include "engine/tween/TweenCurves.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qm {
namespace {

TEST(TweenCurves, PunchSwingsOutFirstAndRestsAtBothEnds) {
    EXPECT_EQ(TweenCurves::Punch(0.f, 1.f, 0.8f), 0.f);
    EXPECT_NEAR(TweenCurves::Punch(1.f, 1.f, 0.8f), 0.f, 1e-6f);
    EXPECT_GT(TweenCurves::Punch(1.f / 6.f, 1.f, 0.8f), 0.5f);  // the first peak, toward the punch
    // Both minima start at 0, so the exact comparison with 0 below means that no sample went
    // negative.
    float lowest = 0.f, lowestRigid = 0.f;
    for (int i = 0; i <= 100; ++i) {
        lowest = std::min(lowest, TweenCurves::Punch(i / 100.f, 1.f, 0.8f));
        lowestRigid = std::min(lowestRigid, TweenCurves::Punch(i / 100.f, 1.f, 0.f));
    }
    EXPECT_LT(lowest, -0.3f);      // swings back past the start
    EXPECT_EQ(lowestRigid, 0.f);  // no elasticity: never past the start
}

TEST(TweenCurves, ShakeWalkGivesTheSameOffsetsWhateverOrderItIsAskedIn) {
    const Vec3 strength(1.f, 2.f, 0.5f);
    ShakeWalk forward;
    for (int i = 0; i <= 40; ++i) {
        const float p = i / 40.f;
        ShakeWalk fresh;
        const Vec3 a = TweenCurves::Shake(p, 1.f, strength, 20.f, 90.f, true, 7, forward);
        const Vec3 b = TweenCurves::Shake(p, 1.f, strength, 20.f, 90.f, true, 7, fresh);
        EXPECT_EQ(a, b) << p;
        EXPECT_LE(std::abs(a.y), 2.f);
    }
    ShakeWalk back;
    // Asking for 0.9 and then 0.3 takes the walk backwards; the result has to match a fresh walk's
    // exactly, without traces of the later point.
    const Vec3 late = TweenCurves::Shake(0.9f, 1.f, strength, 20.f, 90.f, true, 7, back);
    const Vec3 early = TweenCurves::Shake(0.3f, 1.f, strength, 20.f, 90.f, true, 7, back);
    ShakeWalk fresh;
    EXPECT_EQ(early, TweenCurves::Shake(0.3f, 1.f, strength, 20.f, 90.f, true, 7, fresh));
    EXPECT_NE(late, early);
    ShakeWalk other;
    EXPECT_NE(TweenCurves::Shake(0.3f, 1.f, strength, 20.f, 90.f, true, 8, other), early);  // another seed
    EXPECT_EQ(TweenCurves::Shake(1.f, 1.f, strength, 20.f, 90.f, true, 7, back), Vec3(0.f));
}

TEST(TweenCurves, JumpHopsReturnToThePathBetweenHops) {
    // A quarter of the way with two hops is the middle of the first: 4 × 2 × 0.5 × 0.5 = 2.
    EXPECT_FLOAT_EQ(TweenCurves::Jump(0.25f, 2.f, 2), 2.f);
    EXPECT_NEAR(TweenCurves::Jump(0.5f, 2.f, 2), 0.f, 1e-6f);
    EXPECT_FLOAT_EQ(TweenCurves::Jump(0.5f, 2.f, 1), 2.f);
    EXPECT_EQ(TweenCurves::Jump(1.f, 2.f, 3), 0.f);
}

}  // namespace
}  // namespace qm
