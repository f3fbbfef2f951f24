#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/routines/TimerWheel.h"

namespace qm {
namespace {

TEST(TimerWheelTest, ABucketThatMustGrowTakesTheLargestCapacityAnyBucketNeededAndStillWakesInOrder) {
    TimerWheel wheel;
    auto add = [&wheel](double wake, uint32_t record) { wheel.Add({wake, nullptr, record, 0}); };
    for (uint32_t i = 0; i < 20; ++i) add(0.5, i);  // one bucket of a busy moment
    const size_t afterBusy = wheel.Reserved();
    ASSERT_GE(afterBusy, 20u);

    // Another bucket, a second later: its first growth makes room for as many at once, where
    // doubling from its own size would grow it five times over these twenty waits.
    add(1.5, 100);
    const size_t afterFirstOfSecond = wheel.Reserved();
    EXPECT_GE(afterFirstOfSecond - afterBusy, 20u);
    for (uint32_t i = 1; i < 20; ++i) add(1.5, 100 + i);
    EXPECT_EQ(wheel.Reserved(), afterFirstOfSecond);

    std::vector<uint32_t> woke;
    auto due = [&woke](const TimerWheel::Entry& e) { woke.push_back(e.record); };
    wheel.Advance(1.0, due);
    ASSERT_EQ(woke.size(), 20u);  // the busy bucket only; the later one is not due
    EXPECT_EQ(woke.front(), 0u);
    EXPECT_EQ(woke.back(), 19u);
    wheel.Advance(2.0, due);
    ASSERT_EQ(woke.size(), 40u);
    EXPECT_EQ(woke[20], 100u);
    EXPECT_EQ(wheel.Size(), 0u);
    EXPECT_EQ(wheel.Reserved(), afterFirstOfSecond);  // emptied buckets keep their room
}

}  // namespace
}  // namespace qm
