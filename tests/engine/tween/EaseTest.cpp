/*
 * Pins the easing functions to known points: a parameterised suite compares EaseValue with worked
 * values, and two plain tests check properties that hold over whole curves. Failure messages name
 * the curve through EaseName, so a failing case can be told apart without decoding its index.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qm {
namespace {

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValues, MatchTheCurve) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-4f) << EaseName(c.ease) << " at " << c.t;
}

// The expected values follow from the usual formulas: OutQuart at 0.5 is 1 - 0.5^4 = 0.9375, and
// InOutBounce at 0.25 is half of 1 minus OutBounce at 0.5, (1 - 0.765625) / 2 = 0.1171875.
INSTANTIATE_TEST_SUITE_P(Curves, EaseValues,
                         ::testing::Values(EaseCase{Ease::Linear, 0.3f, 0.3f}, EaseCase{Ease::InQuad, 0.5f, 0.25f},
                                           EaseCase{Ease::OutQuad, 0.5f, 0.75f},
                                           EaseCase{Ease::InOutQuad, 0.25f, 0.125f},
                                           EaseCase{Ease::InCubic, 0.5f, 0.125f},
                                           EaseCase{Ease::OutCubic, 0.5f, 0.875f},
                                           EaseCase{Ease::InOutCubic, 0.75f, 0.9375f},
                                           EaseCase{Ease::OutSine, 0.5f, 0.70710678f},
                                           EaseCase{Ease::OutQuart, 0.5f, 0.9375f},
                                           EaseCase{Ease::OutBounce, 0.5f, 0.765625f},
                                           EaseCase{Ease::InOutBounce, 0.5f, 0.5f},
                                           EaseCase{Ease::InOutBounce, 0.25f, 0.1171875f},
                                           EaseCase{Ease::OutExpo, 0.5f, 0.96875f},
                                           // Inputs outside 0..1 are clamped.
                                           EaseCase{Ease::OutQuad, 1.5f, 1.f}, EaseCase{Ease::InBack, -2.f, 0.f}));

// The loop runs by number up to InOutBounce, so a curve declared after that enumerator would not
// be covered until the bound moves. The ends are compared exactly, not within a tolerance.
TEST(Ease, EveryCurveRunsFromZeroToOne) {
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto ease = static_cast<Ease>(i);
        EXPECT_EQ(EaseValue(ease, 0.f), 0.f) << EaseName(ease);
        EXPECT_EQ(EaseValue(ease, 1.f), 1.f) << EaseName(ease);
        EXPECT_NE(EaseName(ease), "Unknown");
    }
}

TEST(Ease, BackOvershootsAndOutQuadIsTheDefault) {
    float peak = 0.f;
    for (int i = 1; i < 100; ++i) peak = std::max(peak, EaseValue(Ease::OutBack, i / 100.f));
    EXPECT_GT(peak, 1.05f);
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

}  // namespace
}  // namespace qm
