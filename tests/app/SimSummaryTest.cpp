/*
 * Follows battle reports from single figures to whole batches. Hand-made reports go through
 * SimSummary::Of, and the resulting hero summaries are checked directly, then as JSON and text,
 * and then as the series that SimPlot draws into a temporary folder. The batch tests play real
 * battles and compare them by their run JSON. That works because a report is shown to come back
 * from this JSON unchanged, so equal strings stand for equal reports.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/BattleSim.h"
#include "app/SimBatch.h"
#include "app/SimPlot.h"
#include "app/SimSummary.h"
#include <stdlib.h>

namespace {

// A folder of the test's own, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qm-simplot-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing; an exception leaving a
        // destructor would end the whole test program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Builds a report whose keys, jewels and gold follow from the other figures: 40 kills and 5 waves
// give 4 keys, 8 jewels and 500 gold. The divisions are whole-number ones, so 3 kills give no key
// and no jewel. The seed is left alone; a test that needs one sets it afterwards.
BattleReport Report(const std::string& hero, int waves, const std::string& result, double seconds, int kills, float crystal,
                    std::map<std::string, double> damage = {}) {
    BattleReport r;
    r.hero = hero;
    r.waves_reached = waves;
    r.result = result;
    r.game_seconds = seconds;
    r.kills = kills;
    r.keys = kills / 10;
    r.jewels = kills / 5;
    r.gold = 100 * waves;
    r.crystal_hp = crystal;
    r.damage = std::move(damage);
    return r;
}

TEST(SimSummaryTest, QuantilesInterpolateBetweenTheSortedValues) {
    const std::vector<double> four = {2, 4, 6, 10};
    struct Case {
        std::vector<double> values;
        double q, expected;
    };
    // The expected figures put q at position q * (n - 1) of the sorted values. For four values q =
    // 0.25 gives position 0.75, so 2 + 0.75 * (4 - 2) = 3.5. A single value is every quantile of
    // itself, and an empty list gives 0 instead of failing.
    const Case table[] = {
        {four, 0.0, 2},   {four, 0.25, 3.5}, {four, 0.5, 5},   {four, 0.75, 7},
        {four, 1.0, 10},  {{7}, 0.25, 7},    {{1, 2}, 0.5, 1.5}, {{}, 0.5, 0},
    };
    for (const Case& c : table) EXPECT_DOUBLE_EQ(SimSummary::Quantile(c.values, c.q), c.expected) << c.q;
}

TEST(SimSummaryTest, FiguresPerHero) {
    const std::vector<BattleReport> reports = {
        Report("ICEWIZARD", 3, "crystal broken", 100, 10, 0, {{"ICEWIZARD", 1000}}),
        Report("FIREBAT", 5, "party fallen", 200, 40, 500, {{"FIREBAT", 4000}}),
        Report("ICEWIZARD", 7, "chapter cleared", 300, 30, 1500, {{"ICEWIZARD", 3000}, {"FIREBAT", 600}}),
        Report("ICEWIZARD", 5, "party fallen", 200, 20, 700, {{"ICEWIZARD", 2000}}),
    };
    // ICEWIZARD's waves arrive as 3, 7, 5 with another hero's report in between, so Of has to both
    // group and sort. Sorted, the first quartile sits at position 0.5, halfway between 3 and 5.
    const auto heroes = SimSummary::Of(reports);
    ASSERT_EQ(heroes.size(), 2u);
    EXPECT_EQ(heroes[0].hero, "ICEWIZARD") << "heroes in order of first appearance";
    const HeroSummary& ice = heroes[0];
    EXPECT_EQ(ice.runs, 3);
    EXPECT_DOUBLE_EQ(ice.wavesMin, 3);
    EXPECT_DOUBLE_EQ(ice.wavesQ1, 4);
    EXPECT_DOUBLE_EQ(ice.wavesMedian, 5);
    EXPECT_DOUBLE_EQ(ice.wavesQ3, 6);
    EXPECT_DOUBLE_EQ(ice.wavesMax, 7);
    // Only "chapter cleared" counts as a win; the other two battles ended with a broken crystal
    // and a fallen party.
    EXPECT_DOUBLE_EQ(ice.winRate, 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(ice.meanGameSeconds, 200);
    EXPECT_DOUBLE_EQ(ice.meanKills, 20);
    EXPECT_NEAR(ice.meanCrystalHp, 2200.0 / 3.0, 1e-9);
    EXPECT_DOUBLE_EQ(ice.meanDamage.at("ICEWIZARD"), 2000);
    // The 600 damage is divided by all 3 runs, not by the one run it occurs in.
    EXPECT_DOUBLE_EQ(ice.meanDamage.at("FIREBAT"), 200) << "a kind that fought in one run of three";
    // Reached at least wave w: all three up to 3, two up to 5, one up to 7.
    const std::vector<double> survival = {1, 1, 1, 1, 2.0 / 3, 2.0 / 3, 1.0 / 3, 1.0 / 3};
    // The curve starts at wave 0 and ends at the hero's best wave, so a best of 7 gives 8 entries.
    // The size is asserted first because the loop below indexes both vectors.
    ASSERT_EQ(ice.survival.size(), survival.size());
    for (size_t w = 0; w < survival.size(); ++w) EXPECT_NEAR(ice.survival[w], survival[w], 1e-12) << "wave " << w;
    EXPECT_EQ(heroes[1].runs, 1);
    EXPECT_DOUBLE_EQ(heroes[1].wavesQ1, 5);

    const auto j = nlohmann::json::parse(SimSummary::ToJson(heroes, 42));
    EXPECT_EQ(j["seed"], 42);
    EXPECT_EQ(j["heroes"][0]["waves_reached"]["q1"], 4.0);
    EXPECT_EQ(j["heroes"][0]["survival"].size(), survival.size());
    const std::string text = SimSummary::ToText(heroes, 42);
    EXPECT_NE(text.find("ICEWIZARD: 3 runs from seed 42"), std::string::npos) << text;
    // The text prints whole quartiles without decimals, while the JSON above holds them as
    // numbers.
    EXPECT_NE(text.find("quartiles 4 / 5 / 6"), std::string::npos) << text;
}

TEST(SimPlotTest, ThePlotterGetsTheSummarysFigures) {
    const std::vector<BattleReport> reports = {Report("BUMBER", 2, "party fallen", 50, 3, 0),
                                               Report("BUMBER", 9, "chapter cleared", 90, 30, 900),
                                               Report("SOULMASTER", 4, "crystal broken", 70, 9, 0)};
    const auto heroes = SimSummary::Of(reports);
    const auto series = SimPlot::Series(heroes);
    ASSERT_EQ(series.size(), heroes.size());
    for (size_t i = 0; i < series.size(); ++i) {
        EXPECT_EQ(series[i].hero, heroes[i].hero);
        EXPECT_EQ(series[i].survival, heroes[i].survival);
        // The order is fixed: minimum, first quartile, median, third quartile, maximum. A swap in
        // Series would draw a wrong box without any error.
        const double box[5] = {heroes[i].wavesMin, heroes[i].wavesQ1, heroes[i].wavesMedian, heroes[i].wavesQ3,
                               heroes[i].wavesMax};
        for (int k = 0; k < 5; ++k) EXPECT_DOUBLE_EQ(series[i].box[k], box[k]) << heroes[i].hero << " " << k;
    }
}

TEST(SimPlotTest, DrawsPngAndSvgAndRefusesAnUnwritablePath) {
    TempDir dir;
    // A single run collapses the box to one value, 3, so drawing must also cope with a box of no
    // height.
    const auto series = SimPlot::Series(SimSummary::Of({Report("FIREBAT", 3, "party fallen", 10, 1, 0)}));
    std::string error;
    const auto png = dir.path() / "plot.png";
    // The capital extension shows that the format is chosen without regard to case.
    const auto svg = dir.path() / "plot.SVG";
    ASSERT_TRUE(SimPlot::Draw(series, "t", png.string(), error)) << error;
    ASSERT_TRUE(SimPlot::Draw(series, "t", svg.string(), error)) << error;
    std::ifstream p(png, std::ios::binary);
    char magic[8] = {};
    p.read(magic, 8);
    // A PNG file opens with a non-text byte followed by the letters PNG, so the comparison starts
    // at the second byte.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    std::ifstream s(svg);
    const std::string text((std::istreambuf_iterator<char>(s)), {});
    EXPECT_NE(text.find("<svg"), std::string::npos);
    // The extension is fine here; the folder does not exist, so the failure comes from writing and
    // must be told through error.
    EXPECT_FALSE(SimPlot::Draw(series, "t", (dir.path() / "missing" / "plot.png").string(), error));
    EXPECT_NE(error.find("cannot write the plot"), std::string::npos) << error;
    EXPECT_TRUE(SimPlot::KnownFormat("a/b.PNG"));
    EXPECT_FALSE(SimPlot::KnownFormat("b.pdf"));
    // A bare "png" has no dot and so is a file name without an extension.
    EXPECT_FALSE(SimPlot::KnownFormat("png"));
}

TEST(SimBatchTest, AReportSurvivesTheTripBetweenProcesses) {
    // The time has many decimals on purpose: a writer that rounded it would fail the comparison of
    // game_seconds below.
    BattleReport r = Report("DARKMAGE", 6, "time limit", 123.456789, 17, 321.5f, {{"DARKMAGE", 99.5}});
    r.seed = 77;
    const auto back = BattleReport::FromRunJson(r.ToRunJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ToRunJson(), r.ToRunJson());
    EXPECT_DOUBLE_EQ(back->game_seconds, 123.456789);
    // Valid JSON that lacks the other fields is refused just like text that is no JSON; neither
    // yields a half-filled report.
    EXPECT_FALSE(BattleReport::FromRunJson("{\"seed\": 1}"));
    EXPECT_FALSE(BattleReport::FromRunJson("not json"));
}

// Battles seeded seed+i, one world each: any number of jobs gives the same reports, in battle
// order, and each is the battle a single run of that seed gives.
TEST(SimBatchTest, JobsDoNotChangeTheReports) {
    SimOptions base;
    base.seed = 20;
    base.timeLimit = 40;
    const std::vector<std::string> heroes = {"FIREBAT", "ICEWIZARD"};
    std::string error;
    int calls = 0, lastDone = 0;
    const auto one = SimBatch::Run(base, heroes, 3, 1, [&](int done, int total) {
        ++calls;
        lastDone = done;
        EXPECT_EQ(total, 6);
    }, error);
    ASSERT_TRUE(one) << error;
    EXPECT_EQ(calls, 6);
    EXPECT_EQ(lastDone, 6);
    const auto three = SimBatch::Run(base, heroes, 3, 3, nullptr, error);
    ASSERT_TRUE(three) << error;
    ASSERT_EQ(one->size(), 6u);
    ASSERT_EQ(three->size(), 6u);
    // Battles are ordered hero by hero with the seeds starting over for each: i / 3 picks the hero
    // and i % 3 the seed, so index 4 is ICEWIZARD with seed 21.
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ((*one)[i].ToRunJson(), (*three)[i].ToRunJson()) << i;
        EXPECT_EQ((*one)[i].hero, heroes[i / 3]);
        EXPECT_EQ((*one)[i].seed, 20 + i % 3);
    }
    SimOptions single = base;
    single.hero = "ICEWIZARD";
    single.seed = 21;
    const auto alone = BattleSim::Run(single, nullptr, error);
    ASSERT_TRUE(alone) << error;
    // Index 4 of the batch has the hero and seed set above, so a battle played alone must match it
    // exactly.
    EXPECT_EQ(alone->ToRunJson(), (*one)[4].ToRunJson());
}

TEST(SimBatchTest, AFailedBattleFailsTheBatchWithItsError) {
    SimOptions base;
    base.timeLimit = 5;
    std::string error;
    // FIREBAT's battles are valid, yet the batch gives no partial result: one bad hero makes the
    // whole call fail.
    EXPECT_FALSE(SimBatch::Run(base, {"FIREBAT", "NOBODY"}, 2, 2, nullptr, error));
    EXPECT_NE(error.find("unknown hero 'NOBODY'"), std::string::npos) << error;
}

}  // namespace
