/*
 * Tests how ActorManager finds targets and how it runs the party, in a small battle put together
 * by hand. The base fixture makes the crystal and the manager, and the search tests place monsters
 * around the origin at known distances. The party fixture adds an actor pool and plays one frame
 * so that the first hero joins; its tests then act through damage, button calls and passing time,
 * and read the outcome from the manager's lists and indices. The player list holds the crystal
 * first, so heroes count from 1 while it stands.
 */
#include <gtest/gtest.h>

#include <vector>

#include "actors/ActorPool.h"
#include "actors/PlayerActor.h"
#include "battle/ActorManager.h"
#include "battle/BattleTestActors.h"
#include "engine/animation/Animator.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/navigation/DestinationSetter.h"
#include "engine/scene/Transform.h"
#include "lobby/CharacterManager.h"
#include "support/BattleFixture.h"

namespace qm {
namespace {

class ActorManagerTest : public test::BattleFixture {
protected:
    // Null until MakeBattle has run; AddMonster and Hero both use it, so a test calls MakeBattle
    // first.
    ActorManager* manager = nullptr;
    Actor* crystal = nullptr;

    // The crystal at the origin as element 0 of the player side, and the manager.
    void MakeBattle() {
        GameObject& c = MakeObject("Cristal");
        crystal = &c.AddComponent<Actor>();
        crystal->_allianceType = AllianceType::Player;
        crystal->_unitType = UnitType::Cristal;
        crystal->_hpMax = 1000.f;
        crystal->InitActor();
        manager = &AddActorManager(&MakeObject("PlayerSpawn", Vec3(0.f, 0.f, -3.f)));
        manager->_player.emplace_back(crystal);
        // The crystal is put straight into the list, so its death handler is connected by hand;
        // the test of the breaking crystal relies on this link.
        crystal->DieEventHandler.Set(manager, &ActorManager::OnDieEventHandler);
    }
    Actor& AddMonster(Vec3 position) {
        auto& m = MakeObject("Monster", position).AddComponent<TestMonster>();
        m.InitActor();
        manager->_monster.emplace_back(&m);
        return m;
    }
    // Index 0 gives null while the crystal stands there, since it is a plain Actor and the cast
    // fails. An index past the end throws.
    PlayerActor* Hero(size_t i) const { return dynamic_cast<PlayerActor*>(manager->_player.at(i).Get()); }
};

TEST_F(ActorManagerTest, NearestEnemyTiesKeepTheEarlierAndTheRangeEdgeCountsOnlyForTheNearest) {
    MakeBattle();
    Actor& first = AddMonster(Vec3(3.f, 0.f, 4.f));   // distance 5
    Actor& second = AddMonster(Vec3(-3.f, 0.f, -4.f));  // distance 5 too
    EXPECT_EQ(manager->GetNearstEnemy(AllianceType::Player, Vec3(0.f), 5.f), &first);
    EXPECT_EQ(manager->GetNearstEnemy(AllianceType::Player, Vec3(0.f), 4.99f), nullptr);
    // Both monsters stand exactly 5 away (3-4-5 triangles). The single search counts a distance
    // equal to the range, the list search does not, so only 5.01 brings both in.
    EXPECT_TRUE(manager->GetNearstEnemys(AllianceType::Player, Vec3(0.f), 5.f).empty());
    EXPECT_EQ(manager->GetNearstEnemys(AllianceType::Player, Vec3(0.f), 5.01f).size(), 2u);
    EXPECT_EQ(manager->GetNearstEnemy(AllianceType::Natural, Vec3(0.f), 100.f), nullptr);
    EXPECT_TRUE(manager->GetNearstEnemys(AllianceType::Natural, Vec3(0.f), 100.f).empty());
    (void)second;
}

TEST_F(ActorManagerTest, InactiveMonstersCountOnlyForTheNearestAndTheDeadForNone) {
    MakeBattle();
    Actor& far = AddMonster(Vec3(6.f, 0.f, 0.f));
    Actor& hidden = AddMonster(Vec3(1.f, 0.f, 0.f));
    Actor& dead = AddMonster(Vec3(0.5f, 0.f, 0.f));
    hidden.gameObject().SetActive(false);
    // Setting the HP directly skips the death handling, so the monster stays in the list and the
    // search itself has to pass it over.
    dead._hp = 0.f;
    EXPECT_EQ(manager->GetNearstEnemy(AllianceType::Player, Vec3(0.f), 10.f), &hidden);
    const auto list = manager->GetNearstEnemys(AllianceType::Player, Vec3(0.f), 10.f);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Get(), &far);
    // A single draw could hit the right monster by luck. If the hidden one were an equally likely
    // candidate, twenty draws would miss it about once in a million.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(manager->GetRandomNearstEnemy(AllianceType::Player, Vec3(0.f), 10.f), &far);
}

TEST_F(ActorManagerTest, RandomNearestMeasuresToTheBodyEdgeAndPicksAmongAll) {
    MakeBattle();
    Actor& a = AddMonster(Vec3(5.f, 0.f, 0.f));
    Actor& b = AddMonster(Vec3(0.f, 0.f, 5.f));
    a._bodyRadius = 1.f;  // edge at 4
    b._bodyRadius = 0.f;  // edge at 5: exactly the range, left out
    EXPECT_EQ(manager->GetRandomNearstEnemy(AllianceType::Player, Vec3(0.f), 5.f), &a);
    // Moves b's edge from 5 to 4.5, inside the range, so both are candidates now.
    b._bodyRadius = 0.5f;
    bool sawA = false, sawB = false;
    // With an even pick, 64 draws leave practically no chance of missing one of the two.
    for (int i = 0; i < 64; ++i) {
        Actor* pick = manager->GetRandomNearstEnemy(AllianceType::Player, Vec3(0.f), 5.f);
        sawA |= pick == &a;
        sawB |= pick == &b;
    }
    EXPECT_TRUE(sawA && sawB);
    // Range 3 ends before both edges, at 4 and 4.5, and no candidate means null.
    EXPECT_EQ(manager->GetRandomNearstEnemy(AllianceType::Player, Vec3(0.f), 3.f), nullptr);
}

TEST_F(ActorManagerTest, MonstersSearchThePlayerSide) {
    MakeBattle();
    Actor& m = AddMonster(Vec3(2.f, 0.f, 0.f));
    // The monster stands 2 from the crystal, so this range just reaches it and 1.9 does not.
    m._recognitionRange = 2.f;
    EXPECT_EQ(m.SearchEnemy(), crystal);
    m._recognitionRange = 1.9f;
    EXPECT_EQ(m.SearchEnemy(), nullptr);
}

class PartyTest : public ActorManagerTest {
protected:
    void SetUp() override {
        ActorManagerTest::SetUp();
        // The pool has to exist before the first frame, because the joining hero is taken from it.
        AddActorPool({"FIREBAT", "SOULMASTER", "BABARIAN"});
        MakeBattle();
        RunFrames(1);  // on-start: hero 1 joins as the main hero
    }
};

TEST_F(PartyTest, TheFirstHeroJoinsAsMainFromItsRecord) {
    ASSERT_EQ(manager->_player.size(), 2u);
    PlayerActor* a = Hero(1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->_idx, 1);
    EXPECT_EQ(manager->_currentPlayer.Get(), a);
    EXPECT_EQ(a->_playerType, PlayerType::Main);
    EXPECT_EQ(a->_hp, a->_hpMax);
    EXPECT_EQ(a->_hpMax, static_cast<float>(CharacterManager::GetCharacterSpec(1)->Hp));
    EXPECT_EQ(manager->_maxDodgeTimer, 0.7f);
    EXPECT_EQ(a->transform().position(), Vec3(0.f, 0.f, -3.f));
    // A second card for the same hero strengthens it instead of adding a copy.
    manager->InitActor(1);
    EXPECT_EQ(manager->_player.size(), 2u);
}

TEST_F(PartyTest, TheMainHeroDyingHandsTheRoleOnPastTheRemovedEntry) {
    manager->InitActor(2);
    manager->InitActor(3);
    ASSERT_EQ(manager->_player.size(), 4u);
    PlayerActor* a = Hero(1);
    PlayerActor* b = Hero(2);
    PlayerActor* c = Hero(3);
    EXPECT_EQ(b->_playerType, PlayerType::Sub);
    EXPECT_EQ(c->_playerType, PlayerType::Sub);
    a->BeHit(1e9f, nullptr);
    // With a gone from index 1, b slides into its place, and the role goes to the entry after
    // that, which is c.
    EXPECT_EQ(manager->_currentPlayer.Get(), c);
    EXPECT_EQ(c->_playerType, PlayerType::Main);
    EXPECT_EQ(b->_playerType, PlayerType::Sub);
    // A sub hero follows the main one, so its target must change along with the role.
    EXPECT_EQ(b->_aiDestination->target.Get(), &c->gameObject());
    ASSERT_EQ(manager->_player.size(), 3u);
    EXPECT_FALSE(a->gameObject().activeSelf());  // back in the pool
}

TEST_F(PartyTest, SwitchingCyclesThroughTheHeroes) {
    manager->InitActor(2);
    PlayerActor* a = Hero(1);
    PlayerActor* b = Hero(2);
    manager->OnClickSwichPlayer();
    EXPECT_EQ(manager->_currentPlayer.Get(), b);
    EXPECT_EQ(a->_playerType, PlayerType::Sub);
    // From b at index 2 the switch wraps round to a at index 1 and leaves out the crystal at 0.
    manager->OnClickSwichPlayer();
    EXPECT_EQ(manager->_currentPlayer.Get(), a);
    EXPECT_EQ(b->_playerType, PlayerType::Sub);
}

// The main hero's index follows it when a member before it leaves, so the switch goes on to the
// next hero instead of picking the main one again.
TEST_F(PartyTest, ASubHeroFallingBeforeTheMainKeepsTheSwitchGoingOn) {
    manager->InitActor(2);
    manager->InitActor(3);
    PlayerActor* a = Hero(1);
    PlayerActor* b = Hero(2);
    PlayerActor* c = Hero(3);
    manager->OnClickSwichPlayer();
    ASSERT_EQ(manager->_currentPlayer.Get(), b);
    a->BeHit(1e9f, nullptr);
    ASSERT_EQ(manager->_player.size(), 3u);
    // When a leaves, b moves from index 2 to 1. A stale index 2 would point at c, and the next
    // switch would wrap round to b, the hero already in charge.
    EXPECT_EQ(manager->_player.at(static_cast<size_t>(manager->_currentPlayerIdx)).Get(), b);
    manager->OnClickSwichPlayer();
    EXPECT_EQ(manager->_currentPlayer.Get(), c);
    EXPECT_EQ(c->_playerType, PlayerType::Main);
    EXPECT_EQ(b->_playerType, PlayerType::Sub);
}

TEST_F(PartyTest, TheLastHeroFallingEndsTheBattleOnceASecondLater) {
    auto& counter = MakeObject("Hud").AddComponent<CallCounter>();
    manager->OnGameOverHandler.Set(&counter, &CallCounter::Call);
    Hero(1)->BeHit(1e9f, nullptr);
    ASSERT_EQ(manager->_player.size(), 1u);
    // 0.96 s and then 1.06 s lie on either side of the one-second delay.
    RunSeconds(0.96f);
    EXPECT_EQ(counter.calls, 0);
    RunSeconds(0.1f);
    EXPECT_EQ(counter.calls, 1);
    // The battle has already ended, so the crystal's fall must not report a second end; the 2 s
    // wait outlasts the delay.
    crystal->BeHit(1e9f, nullptr);
    RunSeconds(2.f);
    EXPECT_EQ(counter.calls, 1);
    EXPECT_TRUE(crystal->gameObject().activeSelf());  // the crystal is never pooled
}

TEST_F(PartyTest, TheCrystalBreakingEndsTheBattleWhileHeroesLive) {
    auto& counter = MakeObject("Hud").AddComponent<CallCounter>();
    manager->OnGameOverHandler.Set(&counter, &CallCounter::Call);
    crystal->BeHit(1e9f, nullptr);
    RunSeconds(1.1f);
    EXPECT_EQ(counter.calls, 1);
    EXPECT_TRUE(crystal->gameObject().activeSelf());
    // The broken crystal has left the list, so the hero now stands at index 0.
    EXPECT_FALSE(Hero(0)->IsDead());
}

TEST_F(PartyTest, DodgeWaitsForItsCooldownThenDashesFiveUnits) {
    PlayerActor* hero = Hero(1);
    RunSeconds(1.f);
    ASSERT_TRUE(manager->_isDodgeOn);
    manager->OnClickDodge();
    EXPECT_TRUE(hero->_isDash);
    EXPECT_EQ(hero->_actorState, ActorState::Roll);
    // Taken before a frame passes, so the measured way covers the whole dash.
    const Vec3 start = hero->transform().position();
    const Vec3 forward = hero->transform().forward();
    RunSeconds(0.3f);
    EXPECT_EQ(std::string(hero->_anim->CurrentStateName()), "Dash");
    RunSeconds(0.24f);
    EXPECT_FALSE(hero->_isDash);
    EXPECT_EQ(hero->_actorState, ActorState::Idle);
    const Vec3 moved = hero->transform().position() - start;
    EXPECT_NEAR(moved.x, forward.x * 5.f, 1e-3f);
    EXPECT_NEAR(moved.z, forward.z * 5.f, 1e-3f);
    // 0.69 s after a dodge nothing happens; at 0.7 s it works.
    RunSeconds(1.f);
    manager->OnClickDodge();
    ASSERT_TRUE(hero->_isDash);
    // 34 frames make 0.68 s at 0.02 s each; the single 0.01 s step after them brings it to 0.69.
    RunFrames(34);
    world.RunFrames(1, 0.01f);  // 0.69 s since the dodge
    manager->OnClickDodge();
    // A refused click leaves the timer running, whereas an accepted one sets it back to 0, as the
    // last check shows.
    EXPECT_NEAR(manager->_currentDodgeTimer, 0.69f, 1e-4f);
    EXPECT_FALSE(manager->_isDodgeOn);
    // 0.7 s, give or take the float sum of the frame steps.
    ASSERT_TRUE(world.RunUntil([&] { return manager->_isDodgeOn; }, 2, 0.01f));
    EXPECT_NEAR(manager->_currentDodgeTimer, 0.7f, 0.0101f);  // a float sum of 0.01 steps may land a hair short
    manager->OnClickDodge();
    EXPECT_FALSE(manager->_isDodgeOn);
    EXPECT_EQ(manager->_currentDodgeTimer, 0.f);
}

}  // namespace
}  // namespace qm
