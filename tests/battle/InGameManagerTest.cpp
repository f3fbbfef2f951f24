/*
 * Runs the wave director on small handmade chapter tables and checks when waves open, spawn, end
 * and close the chapter. MakeBattle sets up the table, monster template, pool, managers, spawn
 * point and banner listener in that order; a test then lets time pass and kills monsters itself. A
 * wave opens its spawn point at once, shows the banner at 4 s and spawns from 9 s on. It is over
 * once its monsters have all come out, and the next step also waits until they are dead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "actors/ActorPool.h"
#include "battle/ActorManager.h"
#include "battle/BattleTestActors.h"
#include "battle/InGameManager.h"
#include "data/SpecManager.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "support/BattleFixture.h"

// Spawned monsters are copies of a template, so the test kind must be known to the copier.
QM_REGISTER_COMPONENT(TestMonster);

namespace qm {
namespace {

// Records the banner callbacks with their times.
class BannerLog : public Component {
public:
    struct Entry {
        bool isOn;
        int wave;
        double time;
    };
    std::vector<Entry> entries;
    void OnWave(bool isOn, int wave) { entries.push_back({isOn, wave, World::Current().time().time}); }
};

// One chapter row for monster record 1. The defaults give level 1, no ability choice after the
// wave and one spawn point to open, so a test names only what it is about.
ChapterSpec Row(int wave, int mobCnt, float timer, int mobLv = 1, int levelUp = 0, int cristalCnt = 1) {
    ChapterSpec row;
    row.Wave = wave;
    row.MobIdx = 1;
    row.MobLv = mobLv;
    row.MobCnt = mobCnt;
    row.LevelUp = levelUp;
    row.CristalCnt = cristalCnt;
    row.Timer = timer;
    return row;
}

class InGameManagerTest : public test::BattleFixture {
protected:
    ActorManager* manager = nullptr;
    InGameManager* director = nullptr;
    GameObject* gate = nullptr;
    BannerLog* banner = nullptr;

    // A battle with one spawn point (inactive until a wave opens it) and monsters of record 1.
    void MakeBattle(std::vector<ChapterSpec> chapter) {
        // The table and the template go in before the pool and the managers that draw on them are
        // added.
        SetChapter(std::move(chapter));
        // The template of MonsterSpec 1 is built here so the stats are known: Atk 10, HP 50.
        GameObject& monster = world.templates().Create(SpecManager::GetMonsterSpec(1)->Name);
        monster.AddComponent<TestMonster>();
        AddActorPool({monster.name}, 2);
        manager = &AddActorManager();
        gate = &MakeObject("Gate", Vec3(10.f, 0.f, 4.f));
        // Starts closed, so that an active gate shows the director has opened it.
        gate->SetActive(false);
        director = &AddInGameManager({gate});
        banner = &MakeObject("Hud").AddComponent<BannerLog>();
        director->OnWaveUiHandler.Set(banner, &BannerLog::OnWave);
    }
    void KillAll() {
        // Works on a copy, because a deadly hit takes the monster out of the manager's list, which
        // would upset a loop running over that list.
        const auto monsters = manager->_monster;
        for (const auto& m : monsters)
            if (m) m->BeHit(1e9f, nullptr);
    }
};

TEST_F(InGameManagerTest, TheFirstWaveOpensAtOnceShowsTheBannerAtFourAndSpawnsAtNine) {
    MakeBattle({Row(1, 1, 5.f)});
    RunFrames(1);
    EXPECT_TRUE(gate->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return !manager->_monster.empty(); }, 10.f));
    // Events fall on frame boundaries, so times may be off by one frame, plus a little for
    // rounding.
    EXPECT_NEAR(Now(), 9.0, kFrame + 1e-6);
    ASSERT_EQ(banner->entries.size(), 2u);
    EXPECT_TRUE(banner->entries[0].isOn);
    EXPECT_EQ(banner->entries[0].wave, 1);
    EXPECT_NEAR(banner->entries[0].time, 4.0, kFrame + 1e-6);
    // The banner is switched off at the moment the first monster comes out.
    EXPECT_FALSE(banner->entries[1].isOn);
    EXPECT_NEAR(banner->entries[1].time, 9.0, kFrame + 1e-6);
}

TEST_F(InGameManagerTest, AWaveSpawnsAllItsMonstersAtTheIntervalScaledToTheLastRowsLevel) {
    // Two rows of the same wave are added up: 3 + 1 monsters over 6 + 2 seconds give one every 8 /
    // 4 = 2 s, at 9, 11, 13 and 15 s. The level 3 of the last row holds for all four, also those
    // of the first row.
    MakeBattle({Row(1, 3, 6.f, 1), Row(1, 1, 2.f, 3, 0, 0)});
    std::vector<double> spawnTimes;
    RunUntil([&] {
        // Notes at most one spawn per frame, which is enough as the spawns lie 2 s apart.
        if (manager->_monster.size() > spawnTimes.size()) spawnTimes.push_back(Now());
        return spawnTimes.size() == 4u;
    }, 20.f);
    ASSERT_EQ(spawnTimes.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(spawnTimes[i], 9.0 + 2.0 * static_cast<double>(i), kFrame + 1e-6);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "monsterCnt : 4, maxTimer : 8, maxTimer :2"));
    for (const auto& m : manager->_monster) {
        // Record attack 10 times level 3 is 30, and health 50 times 3 is 150; the current and the
        // maximum values are both scaled.
        EXPECT_EQ(m->_attackPower, 30.f);
        EXPECT_EQ(m->_maxAttackPower, 30.f);
        EXPECT_EQ(m->_hp, 150.f);
        EXPECT_EQ(m->_hpMax, 150.f);
        const Vec3 offset = m->transform().position() - gate->transform().position();
        EXPECT_NEAR(offset.y, 0.f, 1e-6f);
        // Monsters come out on a circle of radius 1 around the spawn point, at its height.
        EXPECT_NEAR(std::sqrt(offset.x * offset.x + offset.z * offset.z), 1.f, 1e-5f);
    }
    // Spawned out one interval after the last monster.
    EXPECT_TRUE(director->_isWaveOn);
    ASSERT_TRUE(RunUntil([&] { return !director->_isWaveOn; }, 3.f));
    // The last monster came at 15 s and one more interval of 2 s passes. The wave number moves on
    // to 2 here, although the monsters are still alive and the chapter has no second wave.
    EXPECT_NEAR(Now(), 17.0, kFrame + 1e-6);
    EXPECT_EQ(director->_currentWave, 2);
}

TEST_F(InGameManagerTest, KillingEarlyDoesNotEndTheWaveAndTheLastClearEndsTheChapterOnce) {
    // Two monsters in 4 s come at 9 and 11 s, and the wave is spawned out at 13 s.
    MakeBattle({Row(1, 2, 4.f)});
    auto& gameOver = MakeObject("Result").AddComponent<CallCounter>();
    manager->OnGameOverHandler.Set(&gameOver, &CallCounter::Call);
    ASSERT_TRUE(RunUntil([&] { return manager->_monster.size() == 1u; }, 10.f));
    KillAll();
    EXPECT_TRUE(manager->_monster.empty());
    // Now about 10 s: the field is empty, but that alone must not count as a cleared wave.
    RunSeconds(1.f);
    EXPECT_TRUE(director->_isWaveOn);  // the second monster is still to come
    EXPECT_EQ(gameOver.calls, 0);
    ASSERT_TRUE(RunUntil([&] { return manager->_monster.size() == 1u; }, 2.f));
    KillAll();
    // Reaches about 14 s, past the 13 s at which the wave is spawned out, so the early kill takes
    // effect and the chapter ends.
    RunSeconds(3.f);
    EXPECT_EQ(gameOver.calls, 1);
    // Longer than the 9 s countdown, so a wave started by mistake would have shown its banner by
    // now.
    RunSeconds(10.f);
    EXPECT_EQ(gameOver.calls, 1);
    EXPECT_EQ(banner->entries.size(), 2u);  // no further wave started
}

TEST_F(InGameManagerTest, ALevelUpWaveShowsTheChoiceASecondIntoTheNextCountdown) {
    MakeBattle({Row(1, 1, 1.f, 1, 1), Row(2, 1, 1.f)});
    auto& select = MakeObject("Select").AddComponent<CallCounter>();
    director->OnSelectUiHandler.Set(&select, &CallCounter::Call);
    // The one monster comes at 9 s and the wave is spawned out at 10 s; only then does killing it
    // clear the wave.
    ASSERT_TRUE(RunUntil([&] { return !director->_isWaveOn; }, 11.f));
    KillAll();
    RunFrames(1);
    // The next wave's countdown starts on the frame after the kill, so the one second to the
    // choice is measured from here.
    const double cleared = Now();
    EXPECT_TRUE(director->_isWaveOn);
    ASSERT_TRUE(RunUntil([&] { return select.calls == 1; }, 2.f));
    EXPECT_NEAR(Now() - cleared, 1.0, kFrame + 1e-6);
}

TEST_F(InGameManagerTest, AWaveWithoutMonstersSpawnsNothingAndEndsAtOnce) {
    // With 0 monsters in 0 s there is no interval to work out. The wave still has its countdown,
    // then passes straight to wave 2 at 9 s; the list is empty because wave 2's own countdown has
    // only begun.
    MakeBattle({Row(1, 0, 0.f), Row(2, 1, 1.f)});
    ASSERT_TRUE(RunUntil([&] { return director->_currentWave == 2; }, 10.f));
    EXPECT_NEAR(Now(), 9.0, kFrame + 1e-6);
    EXPECT_TRUE(manager->_monster.empty());
}

// Broken chapter tables: a wave with no rows ends the chapter cleanly (once, with an error)
// instead of leaving the battle waiting forever; a wave that opens no spawn point still spawns,
// out of the first one, with a warning.
TEST_F(InGameManagerTest, AWaveMissingFromTheChapterEndsTheBattleOnce) {
    LogCapture log;
    MakeBattle({Row(1, 1, 1.f), Row(3, 1, 1.f)});  // wave 2 has no rows
    auto& gameOver = MakeObject("Result").AddComponent<CallCounter>();
    manager->OnGameOverHandler.Set(&gameOver, &CallCounter::Call);
    ASSERT_TRUE(RunUntil([&] { return manager->_monster.size() == 1u; }, 10.f));
    KillAll();
    // The missing wave is noticed when wave 1 is spawned out and cleared, about a second after its
    // monster came.
    ASSERT_TRUE(RunUntil([&] { return gameOver.calls == 1; }, 2.f));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no chapter rows for wave 2; the chapter ends here"));
    // Outlasts a 9 s countdown: if the director skipped the gap and went on to wave 3, its monster
    // would be in the list by now.
    RunSeconds(12.f);
    EXPECT_EQ(gameOver.calls, 1);
    EXPECT_TRUE(manager->_monster.empty());
}

TEST_F(InGameManagerTest, AWaveThatOpensNoSpawnPointSpawnsAtTheFirstOneWithAWarning) {
    LogCapture log;
    MakeBattle({Row(1, 1, 1.f, 1, 0, /*cristalCnt*/ 0)});
    ASSERT_TRUE(RunUntil([&] { return manager->_monster.size() == 1u; }, 10.f));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "wave 1 opens no spawn point (CristalCnt 0); its monsters come out of the first one"));
    // Height is left out, and the distance to the gate at (10, 0, 4) must be 1, the same circle as
    // for an opened spawn point.
    const Vec3 p = manager->_monster[0]->transform().position();
    EXPECT_NEAR(glm::length(Vec3(p.x, 0.f, p.z) - Vec3(10.f, 0.f, 4.f)), 1.f, 1e-4f);
}

}  // namespace
}  // namespace qm
