#include <gtest/gtest.h>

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

}  // namespace
}  // namespace qm
