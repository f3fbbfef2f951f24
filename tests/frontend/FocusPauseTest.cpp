#include <gtest/gtest.h>

#include "engine/scene/Time.h"
#include "frontend/FocusPause.h"
#include "support/TestWorld.h"

namespace qm {
namespace {

class FocusPauseTest : public test::WorldTest {
protected:
    FocusPause pause;
    TimeState& time = world.time();
};

TEST_F(FocusPauseTest, HoldsTimeAtZeroUntilFocusReturnsThenRestores) {
    time.timeScale = 0.5f;
    pause.FocusLost(time);
    EXPECT_EQ(time.timeScale, 0.f);
    const double before = time.time;
    for (int i = 0; i < 10; ++i) {
        pause.Hold(time);
        world.Step(1.f / 60.f);
    }
    EXPECT_EQ(time.time, before);  // scaled time stood still
    pause.FocusLost(time);         // a second loss does not overwrite what was saved
    pause.FocusGained(time);
    EXPECT_EQ(time.timeScale, 0.5f);
    EXPECT_FALSE(pause.holding());
}

TEST_F(FocusPauseTest, AScaleTheGameSetsWhileUnfocusedIsTheOneRestored) {
    time.timeScale = 0.f;  // e.g. the level-up cards are open
    pause.FocusLost(time);
    time.timeScale = 1.f;  // a panel closes while the window is in the background
    pause.Hold(time);
    EXPECT_EQ(time.timeScale, 0.f);
    pause.FocusGained(time);
    EXPECT_EQ(time.timeScale, 1.f);
}

TEST_F(FocusPauseTest, GainWithoutLossChangesNothing) {
    time.timeScale = 0.25f;
    pause.FocusGained(time);
    pause.Hold(time);
    EXPECT_EQ(time.timeScale, 0.25f);
}

}  // namespace
}  // namespace qm
