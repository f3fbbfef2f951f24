/*
 * Checks a monster's life from spec row to reuse: setup, target search, chase, hits, drops and the
 * return from the pool. Tests write the shared spec row first and then make the monster, because
 * the values are copied when it is set up. The search tests run frames or call SetSearchActor and
 * read the chosen target and state, and the hit tests call BeHit and read HP, HUD callbacks,
 * damage numbers and drops. Drop rolls are made repeatable by seeding the random generator twice
 * with the same value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/ActorManager.h"
#include "battle/MNUi.h"
#include "engine/core/Random.h"
#include "engine/navigation/DestinationSetter.h"
#include "engine/navigation/PathFollower.h"
#include "engine/ui/Text3D.h"
#include "engine/tween/TweenSystem.h"
#include "lobby/CharacterManager.h"
#include "units/EnemyActor.h"
#include "units/UnitFixture.h"

namespace {
using qm::Vec3;

class EnemyActorTest : public qm::test::UnitFixture {};

// --- the search: attack in range on the ground plane, chase beyond --------------------------

struct RangeCase {
    const char* name;
    Vec3 target;
    // Subtracted from the distance, so range is measured to the edge of the target's body and not
    // to its centre.
    float bodyRadius;
    bool waiting;  // the attack pause is running
    ActorState expected;
    // GoogleTest finds this friend by argument lookup and prints the case's name in place of its
    // raw bytes.
    friend void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }
};

class EnemySearchTest : public EnemyActorTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(EnemySearchTest, AttacksWithinRangeOnTheGroundAndChasesBeyond) {
    const RangeCase& c = GetParam();
    Row().Range = 5.f;
    Row().DetectRng = 20.f;
    auto& monster = MakeMonster<EnemyActor>(Vec3(0.f));
    Actor& target = MakeTarget(c.target, c.bodyRadius);
    monster._waitingAttack = c.waiting;

    // A single tick, so the state read below is the direct result of the search and no later step
    // can alter it.
    RunFrames(1);  // the tick searches from Idle

    // Holds for the pause case too: a monster waiting between attacks still picks its target but
    // stays Idle.
    EXPECT_EQ(monster._goTarget.Get(), &target);
    EXPECT_EQ(monster._actorState, c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnemySearchTest,
    ::testing::Values(RangeCase{"exactly at range", Vec3(0.f, 0.f, 5.f), 0.f, false, ActorState::BeginAttack},
                      RangeCase{"just beyond", Vec3(0.f, 0.f, 5.01f), 0.f, false, ActorState::BeginMove},
                      RangeCase{"body edge at range", Vec3(0.f, 0.f, 6.f), 1.f, false, ActorState::BeginAttack},
                      // 3 + 4 on the ground is 5; with the height the distance would be over 11.
                      RangeCase{"above, ground distance at range", Vec3(3.f, 10.f, 4.f), 0.f, false,
                                ActorState::BeginAttack},
                      RangeCase{"in range during the pause", Vec3(0.f, 0.f, 4.f), 0.f, true, ActorState::Idle}),
    [](const auto& info) {
        std::string n = info.param.name;
        // GoogleTest accepts only letters, digits and underscores in these names, so "just beyond"
        // becomes "just_beyond". Names have to stay distinct after the replacement. The cast is
        // needed because isalnum is undefined for negative char values.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(EnemyActorTest, PathFollowerStandsInRangeAndFollowsTheTargetBeyond) {
    Row().Range = 5.f;
    Row().MoveSpd = 2.5f;
    auto& monster = MakeMonster<EnemyActor>(Vec3(0.f), UnitType::Basic, true);
    auto* path = monster.GetComponent<qm::PathFollower>();
    ASSERT_EQ(monster._aiPath.Get(), path);
    // The follower takes its speed from the spec row, so the chase speed is set in one place with
    // or without it.
    EXPECT_EQ(path->maxSpeed, 2.5f);
    Actor& target = MakeTarget(Vec3(0.f, 0.f, 12.f));

    monster.SetSearchActor();
    EXPECT_EQ(monster._actorState, ActorState::BeginMove);
    EXPECT_TRUE(path->canMove);
    // The follower is steered through the target's object, not a fixed point, so it keeps up when
    // the target moves.
    EXPECT_EQ(monster.GetComponent<qm::DestinationSetter>()->target.Get(), &target.gameObject());

    monster.SetMove();  // the follower moves it; the straight step stays out of the way
    EXPECT_EQ(monster.transform().position(), Vec3(0.f));

    // Now 4 away with a range of 5: the next search has to halt the follower as well as change the
    // state.
    target.transform().SetPosition(Vec3(0.f, 0.f, 4.f));
    monster.SetSearchActor();
    EXPECT_EQ(monster._actorState, ActorState::BeginAttack);
    EXPECT_FALSE(path->canMove);
}

TEST_F(EnemyActorTest, EquallyNearCandidatesGoToTheEarlierListEntry) {
    auto& monster = MakeMonster<EnemyActor>(Vec3(0.f));
    // Created first, so it comes first in the player list; the tie at distance 3 is settled by
    // that order.
    Actor& left = MakeTarget(Vec3(-3.f, 0.f, 0.f));
    Actor& right = MakeTarget(Vec3(3.f, 0.f, 0.f));
    monster.SetSearchActor();
    EXPECT_EQ(monster._goTarget.Get(), &left);

    // The positions stay the same and just the list order changes. The monster already had the
    // left target, so this also shows that a search chooses afresh and does not cling to the old
    // one.
    std::swap(manager->_player[0], manager->_player[1]);
    monster.SetSearchActor();
    EXPECT_EQ(monster._goTarget.Get(), &right);
}

TEST_F(EnemyActorTest, StoppingPointAndMoveIncludeHeight) {
    Row().Range = 1.f;
    Row().MoveSpd = 2.f;
    auto& monster = MakeMonster<EnemyActor>(Vec3(0.f));
    // The centre is 10 away along (0, 0.6, 0.8). Taking off the body radius of 5 leaves 5, which
    // gives y = 3 and z = 4. On the ground the edge is 8 - 5 = 3 away, beyond the range of 1, so
    // the monster chases.
    MakeTarget(Vec3(0.f, 6.f, 8.f), 5.f);  // stopping point 5 short along the slant: (0, 3, 4)

    RunFrames(2);  // the first tick searches (Idle -> BeginMove), the second also steps straight

    EXPECT_EQ(monster._actorState, ActorState::BeginMove);
    EXPECT_NEAR(monster._destPosition.y, 3.f, 1e-4f);
    EXPECT_NEAR(monster._destPosition.z, 4.f, 1e-4f);
    const Vec3 p = monster.transform().position();
    // One frame's worth of movement, because the first of the two ticks merely searches.
    const float step = 2.f * kFrame;
    EXPECT_NEAR(p.y, 0.6f * step, 1e-4f);  // along (0, 0.6, 0.8), height included
    EXPECT_NEAR(p.z, 0.8f * step, 1e-4f);
}

TEST_F(EnemyActorTest, ChaserWithoutTargetKeepsItsState) {
    Row().DetectRng = 10.f;
    auto& monster = MakeMonster<EnemyActor>(Vec3(0.f));
    Actor& target = MakeTarget(Vec3(0.f, 0.f, 8.f));
    RunFrames(1);
    ASSERT_EQ(monster._actorState, ActorState::BeginMove);

    target.transform().SetPosition(Vec3(0.f, 0.f, 50.f));  // out of sight
    RunFrames(1);
    // Losing the target clears the handle but does not send the monster back to Idle; code that
    // runs in BeginMove has to cope with an empty target.
    EXPECT_EQ(monster._goTarget.Get(), nullptr);
    EXPECT_EQ(monster._actorState, ActorState::BeginMove);
}

// --- hits -------------------------------------------------------------------------------------

// Records the HUD's boss callbacks and the death callback in the order they arrive.
class CallOrder : public qm::Component {
public:
    // One list shared by the three callbacks, so their relative order can be compared and not just
    // their number.
    std::vector<std::string> calls;
    // The casts to int keep the text short: 30 of 50 HP is recorded as "hp 30/50".
    void BossHp(float hp, float maxHp) { calls.push_back("hp " + std::to_string(int(hp)) + "/" + std::to_string(int(maxHp))); }
    void BossDie() { calls.push_back("boss die"); }
    void Died(Actor*) { calls.push_back("death"); }
};

TEST_F(EnemyActorTest, BossReportsEveryHitAndZeroBeforeItsDeathHandlers) {
    AddEffects();
    Row().HP = 50.f;
    Row().DieRate = 0.f;
    auto& boss = MakeMonster<EnemyActor>(Vec3(0.f), UnitType::Boss);
    auto& order = world.CreateObject("Order").AddComponent<CallOrder>();
    hud->OnBossHpHandler.Set(&order, &CallOrder::BossHp);
    hud->OnBossHpDieHandler.Set(&order, &CallOrder::BossDie);
    boss.DieEventHandler.Set(&order, &CallOrder::Died);

    EXPECT_TRUE(boss.BeHit(20.9f, nullptr));  // truncated to 20
    EXPECT_TRUE(boss.BeHit(40.f, nullptr));   // over the rest: HP stops at 0
    EXPECT_FALSE(boss.BeHit(5.f, nullptr));   // dead: refused

    // The killing hit reports 0 HP first, then the boss bar's own death callback, then the
    // actor's. The refused third hit adds nothing.
    EXPECT_EQ(order.calls, (std::vector<std::string>{"hp 30/50", "hp 0/50", "boss die", "death"}));
    EXPECT_EQ(boss._hp, 0.f);
    EXPECT_EQ(boss._actorState, ActorState::Die);
}

TEST_F(EnemyActorTest, PlainMonsterDoesNotTalkToTheBossBar) {
    AddEffects();
    auto& monster = MakeMonster<EnemyActor>(Vec3(0.f));
    auto& order = world.CreateObject("Order").AddComponent<CallOrder>();
    hud->OnBossHpHandler.Set(&order, &CallOrder::BossHp);
    hud->OnBossHpDieHandler.Set(&order, &CallOrder::BossDie);
    // Enough to kill, so one hit gives both the HP callback and the death callback the chance to
    // fire wrongly.
    monster.BeHit(1000.f, nullptr);
    EXPECT_TRUE(order.calls.empty());
}

TEST_F(EnemyActorTest, ImmortalMonsterAbsorbsWithoutNumberOrPunch) {
    // The effects are set up even though none should appear, so a missing number cannot be put
    // down to a missing pool.
    AddEffects();
    auto& monster = MakeMonster<EnemyActor>(Vec3(0.f));
    monster._isImmortal = true;
    EXPECT_TRUE(monster.BeHit(30.f, nullptr));
    EXPECT_EQ(monster._hp, 100.f);
    // Accepted but without effect: the punch tween is not even built, so the handle stays
    // inactive.
    EXPECT_FALSE(monster._hitSeq.IsActive());
    EXPECT_EQ(CountActive("TxtDamage"), 0);
}

TEST_F(EnemyActorTest, HitShowsTheTruncatedNumberAboveTheFeet) {
    AddEffects();
    auto& monster = MakeMonster<EnemyActor>(Vec3(4.f, 2.f, -3.f));
    monster.BeHit(0.75f, nullptr);  // below 1: nothing taken, but the number 0 and the punch
    EXPECT_EQ(monster._hp, 100.f);
    EXPECT_TRUE(monster._hitSeq.IsPlaying());

    const qm::GameObject* number = world.FindObject("TxtDamage");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->GetComponent<qm::Text3D>()->text, "0");
    const Vec3 start = number->transform().position();
    EXPECT_FLOAT_EQ(start.x, 4.f);
    EXPECT_FLOAT_EQ(start.y, 1.f);
    EXPECT_FLOAT_EQ(start.z, -3.f);
}

// --- drops ----------------------------------------------------------------------------------

struct DropCase {
    const char* name;
    bool boss;
    float keyMultiplier;
    // Rates as functions of the two draws the seed gives (first, second).
    float (*keyRate)(float first, float second);
    // The rates are functions because the draws are known only once the generator has been seeded
    // in the test. Plain function pointers suffice, as the lambdas in the table capture nothing.
    float (*jewelRate)(float first, float second);
    int keys;
    int jewels;
    friend void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }
};

class EnemyDropTest : public EnemyActorTest, public ::testing::WithParamInterface<DropCase> {};

// Looks ahead at the two draws the seed will give, builds the rates from them, then seeds again so
// that the killing hit meets the same draws: the first for the key, the second for the jewel. This
// way a case can sit exactly on the limit.
TEST_P(EnemyDropTest, KillingHitRollsEachDropOnce) {
    const DropCase& c = GetParam();
    AddEffects();
    // Static data that outlives a single case, so each case writes its own multiplier before the
    // kill.
    CharacterManager::_hasCharacterDataDic[1].Key = c.keyMultiplier;

    constexpr uint64_t kSeed = 777;
    qm::Random::Seed(kSeed);
    const float first = qm::Random::RandomFloat(0.f, 100.f);
    const float second = qm::Random::RandomFloat(0.f, 100.f);
    // With both draws above 1, the fixed rate of 0.5 in the table is sure to miss.
    ASSERT_GT(first, 1.f);
    ASSERT_GT(second, 1.f);

    Row().DieRateKey = c.keyRate(first, second);
    Row().DieRate = c.jewelRate(first, second);
    auto& monster = MakeMonster<EnemyActor>(Vec3(2.f, 0.f, 3.f), c.boss ? UnitType::Boss : UnitType::Basic);
    // Seeded after the monster is made, so that anything drawn while making it cannot shift the
    // sequence. No other draw may come between this line and the hit.
    qm::Random::Seed(kSeed);
    monster.BeHit(1000.f, nullptr);

    EXPECT_EQ(CountActive("Drop_Key"), c.keys) << c.name;
    EXPECT_EQ(CountActive("Drop_Jewel"), c.jewels) << c.name;
    for (const char* drop : {"Drop_Key", "Drop_Jewel"}) {
        // Cases without this drop have no object to check, so the position test is skipped for
        // them.
        if (const qm::GameObject* o = world.FindObject(drop)) {
            EXPECT_FLOAT_EQ(o->transform().position().y, 1.f);
            EXPECT_FLOAT_EQ(o->transform().position().x, 2.f);
        }
    }
}

// Say the first draw is 40. A rate of 20 with multiplier 2 gives a chance of 40 and drops the key,
// while with multiplier 1 it stays at 20 and does not. nextafter gives the largest float below the
// draw, the narrowest possible miss. The boss cases use jewel rates of 0 and 100, which miss and
// hit whatever the draw.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnemyDropTest,
    ::testing::Values(
        // A draw equal to the rate drops; one just above does not.
        DropCase{"both at their rates", false, 1.f, [](float a, float) { return a; }, [](float, float b) { return b; }, 1, 1},
        DropCase{"both just short", false, 1.f, [](float a, float) { return std::nextafter(a, 0.f); },
                 [](float, float b) { return std::nextafter(b, 0.f); }, 0, 0},
        DropCase{"key only", false, 1.f, [](float a, float) { return a; }, [](float, float) { return 0.5f; }, 1, 0},
        // The key talent doubles the chance: half the draw is enough with multiplier 2.
        DropCase{"key multiplier 2", false, 2.f, [](float a, float) { return a / 2.f; }, [](float, float) { return 0.5f; }, 1, 0},
        DropCase{"key multiplier 1", false, 1.f, [](float a, float) { return a / 2.f; }, [](float, float) { return 0.5f; }, 0, 0},
        DropCase{"boss always drops a key", true, 1.f, [](float, float) { return 0.f; }, [](float, float) { return 0.f; }, 1, 0},
        DropCase{"boss rolls the jewel too", true, 1.f, [](float, float) { return 0.f; }, [](float, float) { return 100.f; }, 1, 1}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(EnemyActorTest, SurvivingHitDropsNothing) {
    AddEffects();
    // At a rate of 100 a roll would always succeed, so finding no drop shows that a hit the
    // monster survives does not roll at all.
    Row().DieRateKey = 100.f;
    Row().DieRate = 100.f;
    auto& monster = MakeMonster<EnemyActor>(Vec3(0.f));
    monster.BeHit(10.f, nullptr);
    EXPECT_EQ(CountActive("Drop_Key"), 0);
    EXPECT_EQ(CountActive("Drop_Jewel"), 0);
}

// --- reuse ----------------------------------------------------------------------------------

TEST_F(EnemyActorTest, ReusedMonsterStartsFreshAndReplaysItsPunch) {
    AddEffects();
    Row().HP = 40.f;
    // Much longer than the 0.5 s run below, so the pause cannot simply expire; being cleared has
    // to come from the deactivation or the new setup.
    Row().AtkDelay = 5.f;
    auto& monster = MakeMonster<EnemyActor>(Vec3(0.f));
    monster.SetState(ActorState::EndAttack);  // the attack pause starts
    ASSERT_TRUE(monster._waitingAttack);
    // Leaves 25 of 40 HP, so the punch is built on a living monster and its handle can be kept
    // before the kill.
    monster.BeHit(15.f, nullptr);
    const qm::Tween punch = monster._hitSeq;
    ASSERT_TRUE(punch.IsActive());
    monster.BeHit(100.f, nullptr);
    ASSERT_TRUE(monster.IsDead());

    // Back to its pool (deactivated, the pause routine stops) and rented again.
    monster.gameObject().SetActive(false);
    RunSeconds(0.5f);  // the punch and both damage numbers have finished
    ASSERT_FALSE(punch.IsPlaying());
    // Taken after the old tweens have played out, as the baseline for the hit on the reused
    // monster.
    const int liveTweens = qm::TweenSystem::Of(world).LiveCount();
    monster.gameObject().SetActive(true);
    // Follows the activation, as when a monster is rented: setup restores full HP and the Idle
    // state on an object that is already on.
    monster.InitActor();

    EXPECT_EQ(monster._hp, 40.f);
    EXPECT_FALSE(monster._waitingAttack);
    EXPECT_EQ(monster._actorState, ActorState::Idle);
    monster.BeHit(1.f, nullptr);
    // The same handle and an unchanged live count show that the old punch was replayed. A new one
    // per life would add up as monsters are reused.
    EXPECT_EQ(monster._hitSeq, punch);
    EXPECT_TRUE(monster._hitSeq.IsPlaying());
    EXPECT_EQ(qm::TweenSystem::Of(world).LiveCount(), liveTweens);
}

// The row's values all differ, so two fields swapped in the copy would fail here. HP is the one
// value that has to reach two fields, the current and the maximum.
TEST_F(EnemyActorTest, InitCopiesTheSpecRow) {
    MonsterSpec& row = Row();
    row.MoveSpd = 1.5f;
    row.AtkSpd = 1.25f;
    row.AtkDelay = 0.75f;
    row.Atk = 12.f;
    row.Range = 3.f;
    row.ProjectileSpd = 9.f;
    row.DetectRng = 14.f;
    row.HP = 77.f;
    auto& monster = MakeMonster<EnemyActor>(Vec3(0.f));
    EXPECT_EQ(monster._moveSpeed, 1.5f);
    EXPECT_EQ(monster._attackSpeed, 1.25f);
    EXPECT_EQ(monster._attackDelay, 0.75f);
    EXPECT_EQ(monster._attackPower, 12.f);
    EXPECT_EQ(monster._attackRange, 3.f);
    EXPECT_EQ(monster._projectleSpeed, 9.f);
    EXPECT_EQ(monster._recognitionRange, 14.f);
    EXPECT_EQ(monster._hp, 77.f);
    EXPECT_EQ(monster._hpMax, 77.f);
}

}  // namespace
