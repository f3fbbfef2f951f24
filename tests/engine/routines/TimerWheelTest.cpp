#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/routines/TimerWheel.h"

namespace qm {
namespace {

class TimerWheelTest : public ::testing::Test {
protected:
    void Add(double wake, uint32_t record) { wheel.Add({wake, nullptr, record, 0}); }
    // How many times the buckets' room changed while `count` waits went into the bucket of `wake`.
    int GrowthsWhileFilling(double wake, uint32_t count, uint32_t firstRecord) {
        int growths = 0;
        for (uint32_t i = 0; i < count; ++i) {
            const size_t before = wheel.Reserved();
            Add(wake, firstRecord + i);
            growths += wheel.Reserved() != before;
        }
        return growths;
    }
    TimerWheel wheel;
};

TEST_F(TimerWheelTest, AfterTheFirstWaitSparseWaitsFindRoomInBucketsNeverUsedBefore) {
    Add(0.25, 0);
    const size_t reserved = wheel.Reserved();
    // A wait every 0.07 s over a whole turn of the wheel, each in a bucket of its own.
    for (uint32_t i = 1; i <= 110; ++i) Add(0.25 + 0.07 * i, i);
    EXPECT_EQ(wheel.Reserved(), reserved);
    EXPECT_EQ(wheel.Size(), 111u);
}

TEST_F(TimerWheelTest, ABucketThatMustGrowTakesTheLargestRoomAnyBucketNeededAndStillWakesInOrder) {
    EXPECT_LE(GrowthsWhileFilling(0.5, 20, 0), 4);  // the busy moment grows its bucket by doubling
    // Another bucket, a second later, grows once to the busy one's room, however many it takes.
    EXPECT_EQ(GrowthsWhileFilling(1.5, 20, 100), 1);
    const size_t reserved = wheel.Reserved();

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
    EXPECT_EQ(wheel.Reserved(), reserved);  // emptied buckets keep their room
}

}  // namespace
}  // namespace qm
