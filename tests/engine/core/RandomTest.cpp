/*
 * Checks that Random repeats itself from a seed, that its digest tracks the state without changing
 * it, and that draws stay in range. The generator is shared static state, so each test seeds it
 * first and the order of calls decides the values seen.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"

namespace qm {
namespace {

TEST(RandomTest, ASeedReproducesTheSequence) {
    // Mixes integer, float and sphere draws, so a helper that used another source of numbers would
    // break the repeat. Integers up to 1000 convert to float exactly.
    auto draw = [] {
        std::vector<float> v;
        for (int i = 0; i < 50; ++i) {
            v.push_back(static_cast<float>(Random::RandomInt(0, 1000)));
            v.push_back(Random::RandomFloat(-2.f, 2.f));
            v.push_back(Random::InsideUnitSphere().x);
        }
        return v;
    };
    Random::Seed(42);
    const auto a = draw();
    Random::Seed(42);
    EXPECT_EQ(draw(), a);
    Random::Seed(43);
    EXPECT_NE(draw(), a);
}

TEST(RandomTest, TheStateDigestFollowsTheStateAndDrawsNothing) {
    Random::Seed(5);
    const uint64_t first = Random::StateDigest();
    EXPECT_EQ(Random::StateDigest(), first) << "reading the digest draws nothing";
    const float a = Random::Value();
    EXPECT_NE(Random::StateDigest(), first) << "a draw moves the state";
    Random::Seed(5);
    EXPECT_EQ(Random::StateDigest(), first);
    EXPECT_EQ(Random::Value(), a) << "the digest left the stream where it was";
    Random::Seed(6);
    EXPECT_NE(Random::StateDigest(), first);
}

TEST(RandomTest, RangesHoldTheirEnds) {
    Random::Seed(7);
    bool sawMin = false, sawMaxMinusOne = false;
    for (int i = 0; i < 10000; ++i) {
        // The upper end is exclusive for integers: the possible values are -3 to 2, and both ends
        // must turn up within 10000 draws.
        const int v = Random::RandomInt(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 3);
        sawMin |= v == -3;
        sawMaxMinusOne |= v == 2;
        const float f = Random::RandomFloat(1.f, 2.f);
        ASSERT_GE(f, 1.f);
        ASSERT_LE(f, 2.f);
        ASSERT_LE(SqrMagnitude(Random::InsideUnitSphere()), 1.f);
    }
    EXPECT_TRUE(sawMin && sawMaxMinusOne);
    // An empty range gives back its lower end.
    EXPECT_EQ(Random::RandomInt(5, 5), 5);
    EXPECT_EQ(Random::RandomFloat(2.f, 2.f), 2.f);
}

}  // namespace
}  // namespace qm
