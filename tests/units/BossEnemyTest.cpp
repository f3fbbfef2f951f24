/*
 * Checks the two bosses by calling their animation events directly, in the order an animation
 * would send them, and by stepping the world where a timer or the HUD is involved. Shots are read
 * back from RecordingBullet::fired, a list that grows during a test, so checks on later shots
 * start from an earlier size. Skill tests call the begin event before the skill event, since the
 * begin event prepares what the skill uses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "abilities/TiggerEffect.h"
#include "battle/MNUi.h"
#include "core/VfxEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/core/Random.h"
#include "units/DragonEnemy.h"
#include "units/RockEnemy.h"
#include "units/UnitFixture.h"

namespace {
using qm::Vec3;

class BossEnemyTest : public qm::test::UnitFixture {
protected:
    // The base set-up runs first, as the pools and the row build on it. The row is changed before
    // a test makes its monster; the damage checks rest on Atk 20, which gives 18 for a rock
    // missile and 20 for the beam.
    void SetUp() override {
        UnitFixture::SetUp();
        AddEffects();
        AddBullets();
        Row().Range = 10.f;
        Row().Atk = 20.f;
    }
    // Yaws of the shots fired since index `from`, in whole degrees and sorted, so neither firing
    // order nor small rounding errors matter to the comparison.
    std::vector<float> FiredYaws(size_t from = 0) {
        std::vector<float> yaws;
        for (size_t i = from; i < RecordingBullet::fired.size(); ++i)
            yaws.push_back(std::round(Yaw(RecordingBullet::fired[i]->gameObject())));
        std::sort(yaws.begin(), yaws.end());
        return yaws;
    }
};

// Neighbouring shots are 30 degrees apart, so n shots start at -15 * (n - 1): -30 for three, -60
// for five. Zero shots is a valid case that fires nothing.
TEST_F(BossEnemyTest, TheDragonsFanIsCentredOnItsFacingForEachShotCount) {
    auto& dragon = MakeMonster<DragonEnemy>(Vec3(0.f), UnitType::Boss);
    dragon._projectleName = kShot;
    dragon._prjSpeed = 9.f;
    const struct {
        int shots;
        std::vector<float> yaws;
    } cases[] = {{1, {0.f}}, {3, {-30.f, 0.f, 30.f}}, {5, {-60.f, -30.f, 0.f, 30.f, 60.f}}, {0, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shots);
        const size_t before = RecordingBullet::fired.size();
        dragon._shootNum = c.shots;
        dragon.OnAniEvent_Attack();
        EXPECT_EQ(FiredYaws(before), c.yaws);
        for (size_t i = before; i < RecordingBullet::fired.size(); ++i) {
            const RecordingBullet* shot = RecordingBullet::fired[i].Get();
            EXPECT_EQ(shot->_bulletSpeed, 9.f);
            EXPECT_EQ(shot->_duration, 5.f);
            // The shot must also be turned the way it flies, not just placed at the right yaw.
            EXPECT_NEAR(qm::Distance(shot->fireVector, shot->transform().forward()), 0.f, 1e-5f);
        }
    }
    dragon._shootNum = 12;  // beyond the start-angle table
    const size_t before = RecordingBullet::fired.size();
    dragon.OnAniEvent_Attack();
    EXPECT_EQ(RecordingBullet::fired.size(), before);
    EXPECT_TRUE(log.ContainsSubstring("has no start angle"));
}

TEST_F(BossEnemyTest, AttackEventsDuringTheSkillReleaseNothingAndAShotAlreadyFiredFliesOn) {
    Actor& hero = MakeTarget(Vec3(0.f, 0.f, 6.f));
    auto& rock = MakeMonster<RockEnemy>(Vec3(0.f), UnitType::Boss);
    auto& dragon = MakeMonster<DragonEnemy>(Vec3(4.f, 0.f, 0.f), UnitType::Boss);
    // The casts give both pointers one type, which the braced list needs.
    for (BossEnemy* boss : {static_cast<BossEnemy*>(&rock), static_cast<BossEnemy*>(&dragon)}) {
        boss->_projectleName = kShot;
        boss->_goTarget.Reset(&hero);
    }
    // The begin event marks the target's spot and the attack event shoots at it, so the order
    // matters.
    rock.OnAniEvent_AttackBegin();
    rock.OnAniEvent_Attack();
    ASSERT_EQ(RecordingBullet::fired.size(), 1u);
    RecordingBullet* rockShot = RecordingBullet::fired[0].Get();
    EXPECT_EQ(rockShot->fireVector, Vec3(0.f, 0.f, 6.f));  // at the marked spot
    EXPECT_EQ(rockShot->_bulletSpeed, 4.f);
    EXPECT_EQ(rockShot->_splashRange, 3.f);
    EXPECT_EQ(rockShot->_duration, 3.f);
    ASSERT_NE(rockShot->_areaPos.Get(), nullptr);  // the rock carries the marker
    EXPECT_EQ(rockShot->_areaPos->transform().localScale(), Vec3(4.f));
    // The marker has passed from the rock to its shot, so the rock no longer holds one.
    EXPECT_FALSE(rock._area);

    rock.OnAniEvent_SkillBegin();
    dragon.OnAniEvent_SkillBegin();
    // With both skills begun, the same events that fired before must leave the count at 1.
    rock.OnAniEvent_AttackBegin();
    rock.OnAniEvent_Attack();
    dragon.OnAniEvent_Attack();
    EXPECT_EQ(RecordingBullet::fired.size(), 1u);
    EXPECT_TRUE(rockShot->gameObject().activeSelf());
}

TEST_F(BossEnemyTest, ARockSkillEventSendsThreeMissilesAtPointsOfItsFifteenUnitRing) {
    // Fixes the random source, so a choice among the ring points repeats from run to run.
    qm::Random::Seed(11);
    auto& rock = MakeMonster<RockEnemy>(Vec3(2.f, 0.f, -3.f), UnitType::Boss);
    rock.OnAniEvent_SkillBegin();
    EXPECT_TRUE(rock._isSkillOn);
    // The ring's centre is one unit above the rock's own position.
    const Vec3 centre = Vec3(2.f, 1.f, -3.f);
    for (const Vec3& p : rock._vecStoneWayPoint) {
        EXPECT_NEAR(qm::Distance(p, centre), 15.f, 1e-4f);
        EXPECT_FLOAT_EQ(p.y, 1.f);
    }
    // The points are 12 degrees apart and point i lies at 12 * (i + 1) degrees from +z. Point 29
    // is therefore at 360 degrees, z = -3 + 15 = 12, and point 0 at 12 degrees, x = 2 + 15 *
    // sin(12) = about 5.12.
    EXPECT_NEAR(rock._vecStoneWayPoint[29].z, centre.z + 15.f, 1e-4f);  // the last one straight along +z
    EXPECT_NEAR(rock._vecStoneWayPoint[0].x, centre.x + 15.f * std::sin(glm::radians(12.f)), 1e-4f);

    rock.OnAniEvent_Skill();
    ASSERT_EQ(RecordingBullet::fired.size(), 3u);
    for (const auto& handle : RecordingBullet::fired) {
        const RecordingBullet* m = handle.Get();
        EXPECT_EQ(m->gameObject().name, "RockMissleSkill");
        EXPECT_FLOAT_EQ(m->_attackPower, 20.f * 0.9f);
        EXPECT_EQ(m->_bulletSpeed, 15.f);
        EXPECT_EQ(m->transform().position(), centre);
        // Missiles start at the raised centre, but their direction is measured from the rock's
        // position on the ground, so it tilts slightly upwards. Measuring from `centre` here would
        // match no point.
        const bool atRingPoint = std::any_of(rock._vecStoneWayPoint.begin(), rock._vecStoneWayPoint.end(), [&](const Vec3& p) {
            return qm::Distance(qm::Normalized(p - rock.transform().position()), m->fireVector) < 1e-5f;
        });
        EXPECT_TRUE(atRingPoint);
        // Allows less than one degree between where the missile points and where it flies.
        EXPECT_GT(glm::dot(m->transform().forward(), m->fireVector), 0.9999f);
    }
}

TEST_F(BossEnemyTest, TheSkillTimerEntersSkillOnceAndTheSkillEndReturnsToIdleWithTheAttackPause) {
    auto& dragon = MakeMonster<DragonEnemy>(Vec3(0.f), UnitType::Boss);
    dragon._maxSkillTimer = 0.5f;
    // 26 frames, one more than the 25 that the half-second timer takes.
    RunSeconds(0.52f);
    EXPECT_EQ(dragon._actorState, ActorState::Skill);
    // Brings the total to 1.12 s, past the end of a second half-second round.
    RunSeconds(0.6f);  // a second restart while in Skill changes nothing
    EXPECT_EQ(dragon._actorState, ActorState::Skill);
    dragon.OnAniEvent_SkillBegin();
    dragon.OnAniEvent_Skill();
    EXPECT_EQ(CountActive("DragonLaser"), 1);
    EXPECT_TRUE(dragon._isSkillOn);
    dragon.OnAniEvent_SkillEnd();
    EXPECT_FALSE(dragon._isSkillOn);
    EXPECT_EQ(dragon._actorState, ActorState::Idle);
    EXPECT_TRUE(dragon._waitingAttack);
}

TEST_F(BossEnemyTest, ADeadBossStartsNoSkillAndKnockbackMovesNoBoss) {
    auto& rock = MakeMonster<RockEnemy>(Vec3(1.f, 0.f, 1.f), UnitType::Boss);
    rock._maxSkillTimer = 0.2f;
    rock.Knockback(Vec3(0.f), 2.f, false);
    rock.HitKnockback(Vec3(0.f), 2.f, false);
    EXPECT_EQ(rock._actorState, ActorState::Idle);
    // Long enough for a knockback to show as movement, yet short of the 0.2 s skill timer, so the
    // boss is still idle.
    RunSeconds(0.1f);
    EXPECT_EQ(rock.transform().position(), Vec3(1.f, 0.f, 1.f));
    rock._hp = 0.f;  // dead, waiting for its pool
    rock._actorState = ActorState::Die;
    // Well past the skill timer: had it still acted on a dead boss, the state would have changed
    // from Die to Skill.
    RunSeconds(0.5f);
    EXPECT_EQ(rock._actorState, ActorState::Die);
}

TEST_F(BossEnemyTest, TheDragonsBeamHurtsThroughAZoneBoundToTheDragon) {
    auto& dragon = MakeMonster<DragonEnemy>(Vec3(0.f), UnitType::Boss);
    dragon.OnAniEvent_SkillBegin();
    dragon.OnAniEvent_Skill();
    TiggerEffect* zone = nullptr;
    world.ForEachObject([&](qm::GameObject& o) {
        // Pooled copies share the name, so the inactive ones must be passed over to find the beam
        // in use.
        if (o.name == "DragonLaser" && o.activeInHierarchy()) zone = o.GetComponent<TiggerEffect>();
    });
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->_myActor.Get(), &dragon);
    EXPECT_EQ(zone->_attackPower, 20.f);  // the dragon's own, read when the zone was bound
}

TEST_F(BossEnemyTest, EitherBossOpensTheBossBarAtFullWhenItIsSetUp) {
    qm::GameObject& panel = MakeObject("BossHp");
    auto& slider = world.CreateObject("Slider", &panel).AddComponent<qm::Slider>();
    hud->_uiBossHp.Reset(&panel);
    hud->_sldBossHp.Reset(&slider);
    RunFrames(1);  // the HUD subscribes at its start
    for (bool rock : {true, false}) {
        SCOPED_TRACE(rock ? "rock" : "dragon");
        // Closed and at 0.3 before each boss, so an open panel and a full bar can only come from
        // the set-up that follows. The rock of the first round is still in the world at half
        // health during the second, and the bar must show the dragon instead.
        panel.SetActive(false);
        slider.value = 0.3f;
        // The cast gives the conditional a common type; two references to sibling classes have
        // none.
        EnemyActor& boss = rock ? static_cast<EnemyActor&>(MakeMonster<RockEnemy>(Vec3(3.f, 0.f, 0.f), UnitType::Boss))
                                : MakeMonster<DragonEnemy>(Vec3(-3.f, 0.f, 0.f), UnitType::Boss);
        EXPECT_TRUE(panel.activeSelf());
        EXPECT_EQ(slider.value, 1.f);
        boss.BeHit(boss._hpMax / 2.f, nullptr);  // the bar slides to the new fraction
        // Ten frames for the slide from 1 to 0.5; the tolerance below leaves room for a slide that
        // has not quite settled.
        RunSeconds(0.2f);
        EXPECT_NEAR(slider.value, 0.5f, 0.02f);
    }
}

}  // namespace
