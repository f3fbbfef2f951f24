#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "actors/ActorPool.h"
#include "app/BattleInvariants.h"
#include "app/BattleSim.h"
#include "battle/ActorManager.h"
#include "battle/MNUi.h"
#include "core/EffectPool.h"
#include "core/VfxEffect.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "projectiles/BulletPool.h"
#include "projectiles/DefaultBullet.h"

namespace {

ActorManager& Manager() { return *ActorManager::Instance(); }
Actor& FirstMonster() { return *Manager()._monster.front().Get(); }
Actor& MainHero() { return *Manager()._currentPlayer.Get(); }

// A fault planted in a running battle, and what the checks must say about it.
struct Planted {
    const char* name;
    bool fight;  // planted once monsters are on the field; otherwise before the first wave (at 9 s)
    std::function<void()> plant;
    const char* says;  // part of the report
    bool leftovers = false;  // the end's check (CheckLeftovers) rather than the frame's
};

// Plays FIREBAT's seed 1 to the planting moment, every frame checked as the installed checks do
// (so the battle is sound up to there), plants the fault and gives what the checks then report.
std::string ReportOf(const Planted& p) {
    SimOptions options;
    options.timeLimit = 60.0;
    qm::LogCapture quiet;
    BattleInvariants checks;
    std::string report = "(not planted)";
    options.afterFrame = [&](bool) {
        const std::string sound = checks.CheckFrame();
        EXPECT_EQ(sound, "") << "the battle was not sound before the fault was planted";
        const double t = qm::World::Current().time().time;
        if (!sound.empty() || (p.fight ? Manager()._monster.empty() || t < 12.0 : t < 7.0)) return sound.empty();
        if (p.leftovers) {
            EXPECT_EQ(checks.CheckLeftovers(), "") << "left over before the fault was planted";
        }
        p.plant();
        report = p.leftovers ? checks.CheckLeftovers() : checks.CheckFrame();
        return false;
    };
    std::string error;
    EXPECT_TRUE(BattleSim::Run(options, nullptr, error)) << error;
    return report;
}

class SoakInvariantsTest : public ::testing::TestWithParam<Planted> {};

TEST_P(SoakInvariantsTest, APlantedFaultIsReported) {
    const std::string report = ReportOf(GetParam());
    EXPECT_NE(report.find(GetParam().says), std::string::npos) << report;
}

const Planted kFaults[] = {
    {"HpAboveMax", true, [] { FirstMonster()._hp = FirstMonster()._hpMax + 1.f; }, " has HP "},
    {"HpNotANumber", true, [] { MainHero()._hp = std::nanf(""); }, "FIREBAT has HP nan"},
    {"DeadMonsterLeftListed", true, [] { FirstMonster()._hp = 0.f; }, "is still in the monster list after its death"},
    {"DeadHeroLeftListed", true, [] { MainHero()._hp = -3.f; }, "dead FIREBAT (HP -3/"},
    {"MonsterListedTwice", true, [] { Manager()._monster.push_back(Manager()._monster.front()); }, " is listed twice"},
    {"MonsterDroppedFromTheList", true, [] { Manager()._monster.erase(Manager()._monster.begin()); },
     "is on loan but neither in the party nor in the monster list"},
    {"MainHeroIndexStale", false, [] { Manager()._currentPlayerIdx = 0; }, "the main hero FIREBAT is not at its index 0 in the party"},
    {"LentCopyDeactivated", true, [] { FirstMonster().gameObject().SetActive(false); }, "actors: "},
    {"IdleCopyWoken", false, [] { EffectPool::Instance()->Peek("FX_Monster_Death_1")->gameObject().SetActive(true); },
     "effects: FX_Monster_Death_1 has 1 active copies but 0 on loan"},
    {"CopyInNeitherPlace", true,
     [] {
         qm::GameObject& stray = qm::Instantiate(FirstMonster().gameObject());
         stray.name = FirstMonster().gameObject().name;
         stray.SetActive(false);
     },
     " inactive copies but "},
    {"StrayHpBar", false, [] { EffectPool::Instance()->RentalObject("UIPlayerHp"); },
     "HP bar UIPlayerHp is on loan but no living party member shows it"},
    {"TimeStandsStill", false, [] { qm::World::Current().time().timeScale = 0.f; }, "time stands still"},
    {"TimeRunsBack", false, [] { qm::World::Current().time().timeScale = -0.5f; }, "the time scale is -0.5"},
    {"CardsShownWhileTimeRuns", false, [] { MNUi::Instance()->_uiSelect->SetActive(true); }, "the level-up panel is open but time runs"},
    {"ErrorLogged", false, [] { qm::Log::Error("boom"); }, "logged an error: boom"},
    {"RoutineOnAnIdleCopy", false, [] { ActorPool::Instance()->Peek("Goblin")->AttackDelayCheck(); }, "a routine was refused: "},
    {"ShotLeftOver", false, [] { BulletPool::Instance()->RentalObject("Arrow"); }, "shot Arrow is still on loan after the battle", true},
    {"EffectLeftOver", false, [] { EffectPool::Instance()->RentalObject("SolidArea"); }, "effect SolidArea is still on loan after the battle",
     true},
};

INSTANTIATE_TEST_SUITE_P(Faults, SoakInvariantsTest, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<Planted>& info) { return std::string(info.param.name); });

// With monsters still about (the party fell) they go on shooting: their shots are no leftovers.
TEST(SoakInvariantsEndTest, ShotsOfMonstersStillAboutAreNoLeftovers) {
    const Planted shotInAFight{"", true, [] { BulletPool::Instance()->RentalObject("Arrow"); }, "", true};
    EXPECT_EQ(ReportOf(shotInAFight), "");
}

// The installed checks stop the battle at the first broken frame and keep when and what.
TEST(SoakInvariantsEndTest, InstalledChecksStopAtTheFirstViolation) {
    SimOptions options;
    options.hero = "BABARIAN";
    options.seed = 4;
    options.timeLimit = 60.0;
    options.afterFrame = [](bool) {
        if (qm::World::Current().time().time >= 5.0) qm::World::Current().time().timeScale = 0.f;
        return true;
    };
    qm::LogCapture quiet;
    BattleInvariants checks;
    checks.Install(options);
    std::string error;
    const auto report = BattleSim::Run(options, nullptr, error);
    ASSERT_TRUE(report) << error;
    ASSERT_TRUE(checks.violation());
    EXPECT_EQ(checks.violation()->hero, "BABARIAN");
    EXPECT_EQ(checks.violation()->seed, 4u);
    EXPECT_NEAR(checks.violation()->time, 5.0, 0.02);
    EXPECT_NE(checks.violation()->ToText().find("BABARIAN, seed 4, at 5.0"), std::string::npos) << checks.violation()->ToText();
    EXPECT_NEAR(report->game_seconds, 5.0, 0.02);  // stopped there, not at the time limit
}

}  // namespace
