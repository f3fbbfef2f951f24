#include <gtest/gtest.h>

#include <cmath>

#include "abilities/ActorActiveAbility.h"
#include "actors/ActorPool.h"
#include "battle/ActorManager.h"
#include "battle/InGameManager.h"
#include "support/BattleFixture.h"

namespace qm {
namespace {

class BattleSceneTest : public test::BattleFixture {};

// The real battle scene: the lobby's hero joins as main beside the crystal and wave 1 starts
// spawning 9 s in.
TEST_F(BattleSceneTest, TheSceneStartsWithTheHeroAndSpawnsTheFirstWave) {
    ASSERT_TRUE(LoadBattleScene());
    RunFrames(1);
    ActorManager* manager = ActorManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(InGameManager::Instance(), nullptr);
    ASSERT_EQ(manager->_player.size(), 2u);
    EXPECT_EQ(manager->_player[0]->_unitType, UnitType::Cristal);
    ASSERT_TRUE(manager->_currentPlayer);
    EXPECT_EQ(manager->_currentPlayer->_idx, 1);
    EXPECT_TRUE(RunUntil([&] { return !manager->_monster.empty(); }, 10.f));
    EXPECT_NEAR(Now(), 9.0, 0.1);
}

// The shipped tornado: six fly out of the caster and the one along +z hurts a monster in its way
// through the zone on its own object, at the caster's attack power.
TEST_F(BattleSceneTest, AShippedTornadoHurtsAMonsterInItsWay) {
    ASSERT_TRUE(LoadBattleScene());
    InGameManager::Instance()->SetEnabled(false);  // no waves: only the test's monster
    RunFrames(1);
    ActorManager* manager = ActorManager::Instance();
    Actor* hero = manager->_currentPlayer.Get();
    ASSERT_NE(hero, nullptr);
    Actor* monster = ActorPool::Instance()->RentalObject("Goblin");
    ASSERT_NE(monster, nullptr);
    monster->transform().SetPosition(hero->transform().position() + Vec3(0.f, 0.f, 3.f));
    monster->InitActor();
    monster->_hp = monster->_hpMax = 1e6f;
    monster->SetState(ActorState::Waiting);
    manager->_monster.emplace_back(monster);
    const float before = monster->_hp;
    hero->StartRoutine(ActorActiveAbility::Instance()->Tornado(hero, hero->_attackPower));
    RunSeconds(1.f);
    EXPECT_LT(monster->_hp, before);
    EXPECT_EQ(std::fmod(before - monster->_hp, std::trunc(hero->_attackPower)), 0.f)
        << "each touch deals the caster's attack power";
    int flying = 0;  // a tornado passes through what it hurts
    world.ForEachObject([&](GameObject& o) { flying += o.name == "TornadoOld" && o.activeSelf(); });
    EXPECT_EQ(flying, 6);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

struct WallPush {
    Vec2 stick;
    const char* wall;
};

class BattleWallsTest : public test::BattleFixture, public ::testing::WithParamInterface<WallPush> {};

// The main hero moves by placing itself (its path follower stands, canMove off), so what keeps it
// inside the arena is its agent being held on the walkable area: pushed into a wall for 12 s, it
// walks up to it and stays on the arena side (inner faces at x = -8 and 8, z = -12 and 15).
TEST_P(BattleWallsTest, TheMainHeroIsStoppedByTheWall) {
    ASSERT_TRUE(LoadBattleScene());
    RunFrames(1);
    Actor* hero = ActorManager::Instance()->_currentPlayer.Get();
    ASSERT_NE(hero, nullptr);
    SetStick(GetParam().stick);
    Vec3 low(0.f), high(0.f);
    for (int i = 0; i < 600; ++i) {
        RunFrames(1);
        low = glm::min(low, hero->transform().position());
        high = glm::max(high, hero->transform().position());
    }
    EXPECT_GE(low.x, -8.f + 0.4f);
    EXPECT_LE(high.x, 8.f - 0.4f);
    EXPECT_GE(low.z, -12.f + 0.4f);
    EXPECT_LE(high.z, 15.f - 0.4f);
    // It did walk up to the wall.
    EXPECT_GT(glm::length(high - low), 3.f);
}

INSTANTIATE_TEST_SUITE_P(Walls, BattleWallsTest,
                         ::testing::Values(WallPush{{-1.f, 0.f}, "left"}, WallPush{{1.f, 0.f}, "right"},
                                           WallPush{{0.f, -1.f}, "near"}, WallPush{{0.f, 1.f}, "far"}),
                         [](const auto& info) { return std::string(info.param.wall); });

}  // namespace
}  // namespace qm
