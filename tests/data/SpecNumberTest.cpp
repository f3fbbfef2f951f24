/*
 * Checks which cell texts SpecNumber turns into an int or a float and which it refuses. The two
 * helpers fold the success flag and the output value into one optional, so a refusal compares
 * equal to nullopt.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "data/SpecNumber.h"

namespace {

std::optional<int> Int(const char* s) {
    // An unlikely start value exposes a conversion that reports success without writing its
    // result.
    int v = -12345;
    return SpecNumber::ToInt(s, v) ? std::optional<int>(v) : std::nullopt;
}

std::optional<float> Float(const char* s) {
    float v = -12345;
    return SpecNumber::ToFloat(s, v) ? std::optional<float>(v) : std::nullopt;
}

TEST(SpecNumberTest, IntegersConvertTheSameEverywhere) {
    EXPECT_EQ(Int("12"), 12);
    EXPECT_EQ(Int("-3"), -3);
    EXPECT_EQ(Int("+4"), 4);
    EXPECT_EQ(Int(" 5\t"), 5);
    EXPECT_EQ(Int("2147483647"), 2147483647);
    // The whole text must be a number within 32 bits: 12x is not cut to 12, and 99999999999 is not
    // clamped.
    for (const char* bad : {"", " ", "-", "+", "1.5", "1e3", "abc", "12x", "99999999999", "0x10", "+-1", "1 2", "1,000"})
        EXPECT_EQ(Int(bad), std::nullopt) << bad;
}

TEST(SpecNumberTest, FloatsTakeAPointAsDecimalSeparator) {
    EXPECT_EQ(Float("2.5"), 2.5f);
    EXPECT_EQ(Float("-0.25"), -0.25f);
    EXPECT_EQ(Float(".5"), 0.5f);
    EXPECT_EQ(Float("+3"), 3.f);
    EXPECT_EQ(Float("1e2"), 100.f);
    EXPECT_EQ(Float(" 7 "), 7.f);
    // A value beyond float's range, such as 1e999, is refused instead of becoming infinity.
    for (const char* bad : {"", "2,5", "inf", "nan", "-inf", "1.2.3", "+-1", "1e999", "x1", "1f", "."})
        EXPECT_EQ(Float(bad), std::nullopt) << bad;
}

}  // namespace
