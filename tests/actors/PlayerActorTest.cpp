#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "actors/ActorPool.h"
#include "actors/PlayerActor.h"
#include "battle/ActorManager.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "lobby/CharacterManager.h"
#include "support/BattleFixture.h"

namespace qm {
namespace {

// Heroes from their real templates; the main hero is hero 2 (SOULMASTER) at the origin, a kind
// that keeps the player actor's own movement step (FIREBAT and BABARIAN have their own).
class PlayerActorTest : public test::BattleFixture {
protected:
    ActorManager* manager = nullptr;
    PlayerActor* main = nullptr;

    void SetUp() override {
        BattleFixture::SetUp();
        AddActorPool({"SOULMASTER", "ICEWIZARD"});
        CharacterManager::currentCharacter = 2;
        manager = &AddActorManager(&MakeObject("PlayerSpawn"));
        RunFrames(1);
        main = dynamic_cast<PlayerActor*>(manager->_currentPlayer.Get());
        ASSERT_NE(main, nullptr);
    }
    Actor& AddMonster(Vec3 position, float hp) {
        GameObject& object = MakeObject("Monster", position);
        auto& m = object.AddComponent<Actor>();
        m._allianceType = AllianceType::Enemy;
        m._hpMax = hp;
        m.InitActor();
        manager->_monster.emplace_back(&m);
        return m;
    }
};

TEST_F(PlayerActorTest, AFullPushMovesTheMainHeroSpeedSquaredTimesStepSquared) {
    main->_moveSpeed = 10.f;
    SetStick(Vec2(1.f, 0.f));
    RunFrames(2);
    EXPECT_EQ(main->_actorState, ActorState::BeginMove);
    const Vec3 before = main->transform().position();
    RunFrames(1);
    const Vec3 step = main->transform().position() - before;
    EXPECT_NEAR(step.x, 0.04f, 1e-5f);  // right of the camera-less forward (+z) is +x
    EXPECT_NEAR(step.z, 0.f, 1e-5f);
    SetStick(Vec2(0.f));
    RunFrames(2);
    EXPECT_EQ(main->_actorState, ActorState::Idle);
    const Vec3 rest = main->transform().position();
    RunFrames(3);
    EXPECT_EQ(main->transform().position(), rest);
}

TEST_F(PlayerActorTest, ABasicMainHeroAttacksOnlyWhileStandingNextToATarget) {
    AddMonster(Vec3(0.f, 0.f, 3.f), 1e6f);
    RunFrames(2);
    EXPECT_EQ(main->_actorState, ActorState::BeginAttack);
    SetStick(Vec2(0.f, 1.f));
    RunFrames(2);
    EXPECT_EQ(main->_actorState, ActorState::BeginMove);
    SetStick(Vec2(0.f));
    RunFrames(2);
    EXPECT_EQ(main->_actorState, ActorState::BeginAttack);
}

TEST_F(PlayerActorTest, ASubHeroChipsEveryFifthOfASecondForThirtyPercent) {
    main->_recognitionRange = 0.f;  // the main hero stays out of it
    manager->InitActor(5);
    auto* sub = dynamic_cast<PlayerActor*>(manager->_player.back().Get());
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(sub->_playerType, PlayerType::Sub);
    sub->_attackPower = 61.f;  // 30 % is 18.3, truncated to 18 per hit
    Actor& monster = AddMonster(Vec3(0.f, 0.f, 6.f), 10000.f);
    RunFrames(1);  // the first search finds the target
    ASSERT_EQ(sub->_goTarget.Get(), &monster);
    // Each hit takes 18; hits come once the timer reaches 0.2 s, the rest of that frame dropped,
    // so at 0.02 s frames (whose float sum falls a hair short of 0.2 after ten) every 11 frames.
    std::vector<double> hits;
    float last = monster._hp;
    RunUntil([&] {
        if (monster._hp != last) {
            EXPECT_EQ(last - monster._hp, 18.f);
            last = monster._hp;
            hits.push_back(Now());
        }
        return hits.size() == 5u;
    }, 2.f);
    ASSERT_EQ(hits.size(), 5u);
    for (size_t i = 1; i < hits.size(); ++i) {
        EXPECT_GE(hits[i] - hits[i - 1], 0.2 - 1e-6);
        EXPECT_LE(hits[i] - hits[i - 1], 0.2 + kFrame + 1e-6);
    }
    EXPECT_TRUE(sub->_actorState == ActorState::SubAttak_Idle || sub->_actorState == ActorState::SubAttak_Run);
}

TEST_F(PlayerActorTest, TheSkillIsReadyAfterItsPeriodAndThePressRestartsIt) {
    main->_maxSkillTimer = 5.f;
    main->_skillTimer = 0.f;
    RunSeconds(4.9f);
    main->OnClickSkill();
    EXPECT_FALSE(main->_isSkillReady);
    EXPECT_GT(main->_skillTimer, 4.8f);  // an early press changes nothing
    EXPECT_NEAR(main->CalculateSkillCool(), 1.f - main->_skillTimer / 5.f, 1e-6f);
    RunSeconds(0.12f);
    EXPECT_TRUE(main->_isSkillReady);
    RunSeconds(0.5f);
    EXPECT_LT(main->CalculateSkillCool(), 0.f);  // the timer keeps counting
    main->OnClickSkill();
    EXPECT_FALSE(main->_isSkillReady);
    EXPECT_EQ(main->_skillTimer, 0.f);
}

TEST_F(PlayerActorTest, UpgradeOperationsReplaceOrAccumulate) {
    main->_maxAttackPower = 20.f;
    main->AttackPowerUp(2.5f, 3);
    EXPECT_EQ(main->_attackPower, 27.f);  // truncate(27.5)
    main->AttackPowerUp(1.f, 1);
    EXPECT_EQ(main->_attackPower, 21.f);  // from the maximum again
    main->_maxAttackRange = 3.f;
    main->AttackPowerRangeUp(0.25f, 2);
    EXPECT_EQ(main->_attackRange, 3.5f);
    main->_maxAttackSpeed = 1.f;
    main->AttackSpeedUp(0.1f, 5);
    EXPECT_FLOAT_EQ(main->_attackSpeed, 1.5f);
    EXPECT_FLOAT_EQ(main->_anim->GetFloat("Attack"), 1.5f);
    main->_maxSkillTimer = 10.f;
    main->SkillCoolDown(1.f, 2);
    main->SkillCoolDown(1.f, 2);
    EXPECT_EQ(main->_maxSkillTimer, 6.f);
    main->_hpMax = 100.f;
    main->HpUpAbility(10.f, 2);
    main->HpUpAbility(10.f, 2);
    EXPECT_EQ(main->_hpMax, 140.f);
}

TEST_F(PlayerActorTest, ADeadHeroRefusesHitsAndStandsStill) {
    EXPECT_TRUE(main->BeHit(main->_hp - 1.f, nullptr));
    EXPECT_EQ(main->_hp, 1.f);
    EXPECT_TRUE(main->BeHit(5.f, nullptr));
    EXPECT_TRUE(main->IsDead());
    EXPECT_FALSE(main->_hpBar);
    EXPECT_FALSE(main->BeHit(5.f, nullptr));
}

// The skill button stays bound to the last hero when it falls (nobody takes the lead), and a
// press still reaches it: a dead hero does nothing, not even try to start its skill on its
// pooled, inactive copy.
TEST_F(PlayerActorTest, ASkillPressReachingADeadHeroDoesNothing) {
    main->_isSkillReady = true;
    main->BeHit(main->_hp, nullptr);
    ASSERT_TRUE(main->IsDead());
    ASSERT_FALSE(main->gameObject().activeSelf()) << "back in the pool";
    LogCapture log;
    main->OnClickSkill();
    EXPECT_FALSE(log.ContainsSubstring("Routine couldn't be started"));
    EXPECT_TRUE(main->_isSkillReady) << "the press was not taken";
}

}  // namespace
}  // namespace qm
