/*
 * Runs whole battles without a window through BattleSim::Run and checks what comes back: the
 * report, the wave lines and the error text. The first two tests pin the gold arithmetic that the
 * report is later compared with. Most battle tests go through RunLines, which collects one line
 * per spawned-out wave and copies the report out. Seeds and time limits are fixed, so the expected
 * figures hold from run to run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/BattleReport.h"
#include "app/BattleSim.h"
#include "battle/Popup_Result.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace {

TEST(BattleReportTest, TheSimsGoldRuleIsTheResultPopupsTable) {
    // The rows sit on both sides of each jump: wave 9 to 10 adds 1000 but 10 to 11 only 200, and
    // 19 to 20 adds 2000 but 20 to 21 only 300.
    const std::pair<int, int> table[] = {{0, 0},       {-3, 0},      {1, 100},     {5, 500},     {9, 900},
                                         {10, 1900},   {11, 2100},   {19, 3700},   {20, 5700},   {21, 6000},
                                         {29, 8400},   {30, 11400},  {40, 19000},  {50, 28500}};
    for (const auto& [waves, gold] : table) EXPECT_EQ(Popup_Result::GetGold(waves), gold) << waves << " waves";
}

TEST(BattleReportTest, PaidGoldIsThePopupsSinglePrecisionProductTruncated) {
    EXPECT_EQ(Popup_Result::PaidGold(10, 1.f), 1900);
    // In double precision 1900 * 1.05 would give 1995; the float product falls just short, and
    // truncation drops the fraction.
    EXPECT_EQ(Popup_Result::PaidGold(10, 1.05f), 1994);  // 1994.9998779
    EXPECT_EQ(Popup_Result::PaidGold(10, 1.1f), 2090);
    EXPECT_EQ(Popup_Result::PaidGold(0, 1.5f), 0);
}

// On failure the caller's report keeps its old values. EXPECT is used because gtest's ASSERT
// macros cannot return from a function that yields a value.
std::vector<std::string> RunLines(const SimOptions& options, BattleReport& report) {
    std::vector<std::string> lines;
    std::string error;
    qm::LogCapture quiet;
    const auto r = BattleSim::Run(options, [&](const std::string& l) { lines.push_back(l); }, error);
    EXPECT_TRUE(r) << error;
    if (r) report = *r;
    return lines;
}

TEST(BattleSimTest, TheSameSeedGivesTheSameBattle) {
    SimOptions options;
    options.hero = "ICEWIZARD";
    options.seed = 11;
    options.timeLimit = 120;
    BattleReport a, b;
    const auto linesA = RunLines(options, a);
    const auto linesB = RunLines(options, b);
    EXPECT_EQ(a.ToJson(), b.ToJson());
    EXPECT_EQ(linesA, linesB);
    EXPECT_GT(a.kills, 0) << "a hero standing at the crystal for two minutes kills something";
}

TEST(BattleSimTest, ReportHoldsTogether) {
    for (const char* hero : {"FIREBAT", "SOULMASTER", "BUMBER"}) {
        SCOPED_TRACE(hero);
        SimOptions options;
        options.hero = hero;
        options.seed = 5;
        options.timeLimit = 90;
        BattleReport r;
        const auto lines = RunLines(options, r);
        EXPECT_EQ(r.hero, hero);
        EXPECT_EQ(r.seed, 5u);
        // One line per wave spawned out; the report counts the waves reached the same way.
        EXPECT_EQ(static_cast<int>(lines.size()), r.waves_reached);
        ASSERT_FALSE(lines.empty()) << "wave 1 spawns out 13.5 s into the battle";
        // rfind with position 0 matches only at the start, so the rest of the line is free to
        // vary.
        EXPECT_EQ(lines[0].rfind("wave 1: spawned out at 13.5 s", 0), 0u) << lines[0];
        // The clock stops on the first frame that reaches the limit, so it may overshoot by up to
        // one frame, about 0.0167 s.
        if (r.result == "time limit") EXPECT_NEAR(r.game_seconds, 90.0, 0.02);
        else EXPECT_LT(r.game_seconds, 90.0);
        // A monster drops at most one key and one jewel.
        EXPECT_LE(r.keys, r.kills);
        EXPECT_LE(r.jewels, r.kills);
        // The packaged save has no gold talent: the multiplier is 1.
        EXPECT_EQ(r.gold, Popup_Result::GetGold(r.waves_reached));
        const auto j = nlohmann::json::parse(r.ToJson());
        for (const char* key : {"seed", "hero", "waves_reached", "result", "game_seconds", "kills", "keys", "jewels", "gold"})
            EXPECT_TRUE(j.contains(key)) << key;
        // With the nine names above all present, this also fails on an extra key.
        EXPECT_EQ(j.size(), 9u);
    }
}

TEST(BattleSimTest, NeitherReadsNorWritesThePlayersSave) {
    const std::filesystem::path save = qm::Files::DataFolder() / "Quillmere.db";
    // Starting without the file means that one found afterwards came from the run.
    std::filesystem::remove(save);
    SimOptions options;
    options.timeLimit = 5;
    BattleReport r;
    RunLines(options, r);
    EXPECT_FALSE(std::filesystem::exists(save)) << "the sim made a save in the player's data folder";
    EXPECT_EQ(qm::Files::DataFolder() / "Quillmere.db", save) << "the data folder was not given back";
}

TEST(BattleSimTest, AnUnknownHeroIsRefusedWithTheNames) {
    SimOptions options;
    options.hero = "PALADIN";
    std::string error;
    qm::LogCapture quiet;
    EXPECT_FALSE(BattleSim::Run(options, nullptr, error));
    EXPECT_NE(error.find("unknown hero 'PALADIN'"), std::string::npos) << error;
    EXPECT_NE(error.find("BUMBER"), std::string::npos) << error;
}

}  // namespace

// Wave 2 grants a level-up: the cards stop scaled time until a pick, so a sim that did not pick
// would never reach its time limit. It picks the first card and plays on.
TEST(BattleSimTest, TheBattleGoesOnPastALevelUp) {
    SimOptions options;
    options.hero = "SOULMASTER";
    options.seed = 3;
    options.timeLimit = 150;
    BattleReport r;
    const auto lines = RunLines(options, r);
    // A battle held at wave 2's cards would stop short of 3.
    EXPECT_GE(r.waves_reached, 3) << (lines.empty() ? "" : lines.back());
}
