/*
 * Pins the exact results of the number formatting, Bezier, squared distance and fill helpers, edge
 * inputs included.
 */
#include <gtest/gtest.h>

#include <array>
#include <limits>

#include "core/Util.h"
#include "support/TestWorld.h"

namespace {
using qm::Vec3;

TEST(UtilTest, BingIntegerToUnitStringWritesEveryDigit) {
    struct Case {
        int64_t in;
        const char* out;
    };
    // Groups of zero are left out: 2000500000 splits into 2, 0, 500 and 0 and gives "2B 500k". The
    // last group is padded to three digits in "1k 005" but not in "1M 1". From 10^15 up the text
    // is empty, and -5000 is written without units.
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1k"},
        {1005, "1k 005"},
        {999999, "999k 999"},
        {1005000, "1M 5k"},
        {1000001, "1M 1"},
        {2000500000, "2B 500k"},
        {1000000000000LL, "1T"},
        {999999999999999LL, "999T 999B 999M 999k 999"},
        {1000000000000000LL, ""},
        {std::numeric_limits<int64_t>::max(), ""},
        {-5000, "-5000"},
    };
    for (const Case& c : cases) EXPECT_EQ(Util::BingIntegerToUnitString(c.in), c.out) << c.in;
}

TEST(UtilTest, BezierClampsAndInterpolates) {
    const std::array<Vec3, 3> q{Vec3(0, 0, 0), Vec3(1, 2, 0), Vec3(2, 0, 0)};
    // At t = 0.5 the weights are 0.25, 0.5 and 0.25, so x = 0.5 + 0.5 = 1 and y = 0.5 * 2 = 1.
    EXPECT_EQ(Util::bezier2(0.5f, q), Vec3(1, 1, 0));
    EXPECT_EQ(Util::bezier2(-3.f, q), q[0]);
    EXPECT_EQ(Util::bezier2(7.f, q), q[2]);
    const std::array<Vec3, 4> same{Vec3(3, -1, 2), Vec3(3, -1, 2), Vec3(3, -1, 2), Vec3(3, -1, 2)};
    for (float t : {-1.f, 0.f, 0.3f, 1.f, 5.f}) EXPECT_EQ(Util::bezier3(t, same), same[0]);
    const std::array<Vec3, 4> c{Vec3(0), Vec3(0, 3, 0), Vec3(3, 3, 0), Vec3(3, 0, 0)};
    EXPECT_EQ(Util::bezier3(0.5f, c), Vec3(1.5f, 2.25f, 0));
}

class UtilWorldTest : public qm::test::WorldTest {};

TEST_F(UtilWorldTest, BezierOverObjectsUsesTheirWorldPositions) {
    qm::GameObject& parent = world.CreateObject("p");
    parent.transform().SetPosition(Vec3(10, 0, 0));
    qm::GameObject& a = world.CreateObject("a", &parent);
    qm::GameObject& b = world.CreateObject("b");
    qm::GameObject& c = world.CreateObject("c");
    // The parent stands at x = 10, so the local x of `a` becomes -10. Reading local positions
    // would give x = -1.5 instead of 1.
    a.transform().SetPosition(Vec3(0, 0, 0));
    b.transform().SetPosition(Vec3(1, 2, 0));
    c.transform().SetPosition(Vec3(2, 0, 0));
    const std::array<qm::GameObject*, 3> pts{&a, &b, &c};
    EXPECT_EQ(Util::bezier2(0.5f, pts), Vec3(1, 1, 0));
}

TEST(UtilTest, DistanceNoSqrtAndMemSet) {
    EXPECT_EQ(Util::DistanceNoSqrt(Vec3(0, 0, 0), Vec3(3, 4, 0)), 25.f);
    EXPECT_EQ(Util::DistanceNoSqrt(Vec3(1, 1, 1), Vec3(-1, -1, -1)), 12.f);
    std::array<int, 4> a{1, 2, 3, 4};
    Util::MemSet<int>(a, 7);
    EXPECT_EQ(a, (std::array<int, 4>{7, 7, 7, 7}));
}

}  // namespace
