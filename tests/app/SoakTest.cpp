#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/BattleInvariants.h"
#include "app/BattleSim.h"
#include "engine/core/Log.h"

namespace {

// The short soak of the suite (ctest label "soak"; scripts/soak.sh runs the long one): seeded
// autopilot battles of every hero, the battle's invariants checked after every frame. Most are
// cut off early; two are played to their end, then run on, and their leftovers checked.
struct Battle {
    const char* hero;
    uint64_t seed;
    double timeLimit;
};

std::ostream& operator<<(std::ostream& out, const Battle& b) { return out << b.hero << " seed " << b.seed; }

class SoakTest : public ::testing::TestWithParam<Battle> {};

TEST_P(SoakTest, EveryFrameKeepsTheInvariants) {
    const Battle& b = GetParam();
    SimOptions options;
    options.hero = b.hero;
    options.seed = b.seed;
    options.timeLimit = b.timeLimit;
    qm::LogCapture quiet;
    BattleInvariants checks;
    checks.Install(options);
    std::string error;
    const auto report = BattleSim::Run(options, nullptr, error);
    ASSERT_TRUE(report) << error;
    EXPECT_FALSE(checks.violation()) << checks.violation()->ToText();
    // Every frame was looked at: one per frame of the battle (more frames than its game seconds
    // tell while the level-up cards stand time still), and the run-on after its end.
    const int frames = static_cast<int>(report->game_seconds * 60.0 - 0.5);
    const bool ended = report->result != "time limit";
    EXPECT_GE(checks.framesChecked(), frames + (ended ? BattleInvariants::kRunOnFrames : 0));
    EXPECT_EQ(checks.leftoversChecked(), ended);
}

INSTANTIATE_TEST_SUITE_P(Heroes, SoakTest,
                         ::testing::Values(Battle{"FIREBAT", 11, 150}, Battle{"SOULMASTER", 12, 150},
                                           Battle{"BABARIAN", 13, 150}, Battle{"DARKMAGE", 14, 150},
                                           Battle{"ICEWIZARD", 15, 150}, Battle{"BUMBER", 16, 150},
                                           // Played out: the ends and what they leave.
                                           Battle{"FIREBAT", 1, 1200}, Battle{"SOULMASTER", 2, 1200}));

}  // namespace
