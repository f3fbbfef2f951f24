#include <gtest/gtest.h>

#include "frontend/FramePacer.h"

namespace qm {
namespace {

// A fast renderer (3 ms a frame) is held to one frame per 1/60 s; a slow frame is not made up.
TEST(FramePacerTest, FastFramesWaitForTheirSlotAndALateOneRestartsTheSchedule) {
    const double p = 1.0 / 60.0;
    FramePacer pacer(60.0);
    EXPECT_EQ(pacer.WaitFor(10.0), 0.0);
    double now = 10.0;
    for (int frame = 1; frame <= 5; ++frame) {
        now += 0.003;
        const double wait = pacer.WaitFor(now);
        EXPECT_NEAR(wait, p - 0.003, 1e-9) << "frame " << frame;
        now += wait;
    }
    EXPECT_NEAR(now, 10.0 + 5 * p, 1e-9) << "five frames in five periods";
    now += 0.1;  // a hitch of six frames
    EXPECT_EQ(pacer.WaitFor(now), 0.0);
    now += 0.003;
    EXPECT_NEAR(pacer.WaitFor(now), p - 0.003, 1e-9) << "no burst of frames to catch up";
}

}  // namespace
}  // namespace qm
