#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/routines/TimerWheel.h"

namespace qm {
namespace {

class TimerWheelTest : public ::testing::Test {
protected:
    void Add(double wake, uint32_t record) { wheel.Add({wake, nullptr, record, 0}); }
    std::vector<uint32_t> AdvanceTo(double now) {
        std::vector<uint32_t> woke;
        wheel.Advance(now, [&woke](const TimerWheel::Entry& e) { woke.push_back(e.record); });
        return woke;
    }
    TimerWheel wheel;
};

TEST_F(TimerWheelTest, OnceTheBusiestMomentHasPassedWaitsInAnyBucketsFindRoom) {
    // The busiest moment: 100 waits at once, all in one bucket.
    for (uint32_t i = 0; i < 100; ++i) Add(0.5, i);
    EXPECT_EQ(AdvanceTo(0.5).size(), 100u);
    const size_t reserved = wheel.Reserved();
    // Then two turns of the wheel of bursts of waits, each into a bucket never used before, never
    // more than 100 waiting at once: nothing grows.
    uint32_t next = 100;
    size_t woken = 0;
    for (double t = 0.51; t < 16.5; t += 0.05) {
        for (int k = 0; k < 6; ++k) Add(t + 0.3, next++);
        woken += AdvanceTo(t).size();
        EXPECT_LE(wheel.Size(), 100u);
    }
    EXPECT_EQ(wheel.Reserved(), reserved);
    EXPECT_EQ(woken + wheel.Size(), next - 100u);
}

TEST_F(TimerWheelTest, WakesInOrderAndKeepsWhatIsNotDueYet) {
    // Three waits in the bucket of 0.5 s (1/128 s wide), one of them a little later in it, and
    // one a whole turn of the wheel (8 s) later in the same bucket.
    Add(0.5, 0);
    Add(0.5 + 8.0, 1);
    Add(0.505, 2);
    Add(0.5, 3);
    EXPECT_EQ(AdvanceTo(0.502), (std::vector<uint32_t>{0, 3}));
    EXPECT_EQ(AdvanceTo(0.506), (std::vector<uint32_t>{2}));
    EXPECT_TRUE(AdvanceTo(8.49).empty());
    EXPECT_EQ(AdvanceTo(8.5), (std::vector<uint32_t>{1}));
    EXPECT_EQ(wheel.Size(), 0u);
}

TEST_F(TimerWheelTest, WaitsAddedWhileWakingWaitForALaterCall) {
    Add(1.0, 0);
    Add(1.0, 1);
    std::vector<uint32_t> woke;
    // Each wake adds a wait due at once, into the bucket being read.
    wheel.Advance(1.0, [&](const TimerWheel::Entry& e) {
        woke.push_back(e.record);
        if (e.record < 10) Add(1.0, e.record + 10);
    });
    EXPECT_EQ(woke, (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(AdvanceTo(1.0), (std::vector<uint32_t>{10, 11}));
    EXPECT_EQ(wheel.Size(), 0u);
}

}  // namespace
}  // namespace qm
