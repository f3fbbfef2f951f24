/*
 * Checks ranged monsters whose attack comes in two animation events: AttackBegin puts a warning
 * marker on the ground and keeps it in _area, and Attack fires. The lobbing monster hands its
 * marker to the shell, the archer gives its line back when it shoots, and the plain one fires
 * nothing. The tests call the events by hand, often changing something in between, such as the
 * target's place or the monster's health. The random spread of the attack range is checked as
 * well.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/VfxEffect.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "units/ArrowEnemy.h"
#include "units/ParabolaEnemy.h"
#include "units/RangeEnemy.h"
#include "units/UnitFixture.h"

namespace {
using qm::Vec3;

class RangeEnemyTest : public qm::test::UnitFixture {
protected:
    void SetUp() override {
        UnitFixture::SetUp();
        AddEffects();
        AddBullets();
        // The spec row holds the base range 10. It is set before any monster is made, because a
        // monster takes its range from it at init.
        Row().Range = 10.f;
    }
};

TEST_F(RangeEnemyTest, RangeIsSpreadAroundTheSpecValueAndDrawnAgainAtEveryInit) {
    constexpr uint64_t kSeed = 4242;
    qm::Random::Seed(kSeed);
    std::vector<float> draws;
    // Takes the first three numbers of the seeded sequence, then seeds again so that the monsters
    // draw the same ones. Making a monster must therefore use exactly one draw, or the later
    // comparisons slip.
    for (int i = 0; i < 3; ++i) draws.push_back(qm::Random::RandomFloat(-2.5f, 2.5f));
    qm::Random::Seed(kSeed);

    auto& first = MakeMonster<RangeEnemy>(Vec3(0.f));
    auto& second = MakeMonster<RangeEnemy>(Vec3(5.f, 0.f, 0.f));  // same row, own range
    // The draw is subtracted, so a draw of 1 gives range 9; both range fields get the same value.
    EXPECT_FLOAT_EQ(first._attackRange, 10.f - draws[0]);
    EXPECT_FLOAT_EQ(first._maxAttackRange, 10.f - draws[0]);
    EXPECT_FLOAT_EQ(second._attackRange, 10.f - draws[1]);

    first.InitActor();  // reused: the spread starts again from the spec value
    EXPECT_FLOAT_EQ(first._attackRange, 10.f - draws[2]);

    qm::Random::Seed(99);
    // Repeated inits must stay within 10 plus or minus 2.5. If each spread were added to the last
    // range, the value would wander out over 200 rounds.
    for (int i = 0; i < 200; ++i) {
        first.InitActor();
        ASSERT_GE(first._attackRange, 7.5f);
        ASSERT_LE(first._attackRange, 12.5f);
    }
}

TEST_F(RangeEnemyTest, ParabolaLobsAtTheMarkedPointAfterItsTargetMoves) {
    auto& monster = MakeMonster<ParabolaEnemy>(Vec3(0.f));
    monster._projectleName = kShot;
    Actor& target = MakeTarget(Vec3(3.f, 0.f, 4.f));
    monster._goTarget.Reset(&target);

    // The marker is placed where the target stands now, and that spot is what the later shot uses.
    monster.OnAniEvent_AttackBegin();
    VfxEffect* marker = monster._area.Get();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->gameObject().name, "SolidArea");
    EXPECT_EQ(marker->transform().position(), Vec3(3.f, 0.f, 4.f));

    target.transform().SetPosition(Vec3(-6.f, 0.f, 1.f));  // walks away before the shot
    monster.OnAniEvent_Attack();

    ASSERT_EQ(RecordingBullet::fired.size(), 1u);
    RecordingBullet* shell = RecordingBullet::fired[0].Get();
    // The shell gets the marker's position as its landing point, not the target's new place at
    // (-6, 0, 1).
    EXPECT_EQ(shell->fireVector, Vec3(3.f, 0.f, 4.f));
    EXPECT_EQ(shell->_areaPos.Get(), marker);  // the shell returns the marker when it lands
    EXPECT_EQ(shell->_allianceType, AllianceType::Enemy);
    EXPECT_EQ(shell->_attackPower, monster._attackPower);
    EXPECT_EQ(shell->_bulletSpeed, monster._projectleSpeed);
    // Handed over: the monster's death no longer returns a marker the shell may already have
    // given back to the pool.
    EXPECT_EQ(monster._area.Get(), nullptr);
}

// The archer differs from the lobbing monster: its line shows the direction at the start of the
// attack, but the shot is aimed afresh when it is released.
TEST_F(RangeEnemyTest, ArrowGrowsAWarningLineTowardTheTargetAndShootsWhereItIsThen) {
    auto& monster = MakeMonster<ArrowEnemy>(Vec3(0.f));
    monster._projectleName = kShot;
    Actor& target = MakeTarget(Vec3(5.f, 1.f, 0.f));
    monster._goTarget.Reset(&target);

    monster.OnAniEvent_AttackBegin();
    VfxEffect* line = monster._area.Get();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->gameObject().name, "LineArea");
    EXPECT_EQ(line->transform().position(), Vec3(0.f, 1.f, 0.f));
    EXPECT_NEAR(Yaw(line->gameObject()), 90.f, 1e-3f);  // turned toward the target (+x)
    // The strip is a child of the line effect, and its y scale is the length, so the warning grows
    // by scaling from 0 up to 13.
    const qm::Transform& strip = line->GetComponentInChildren<qm::SpriteRenderer>()->transform();
    EXPECT_EQ(strip.localScale(), Vec3(1.f, 0.f, 1.f));  // no length yet
    RunSeconds(0.6f);
    EXPECT_NEAR(strip.localScale().y, 13.f, 1e-4f);

    target.transform().SetPosition(Vec3(0.f, 0.f, 5.f));  // moved: the arrow goes where it is now
    monster.OnAniEvent_Attack();
    ASSERT_EQ(RecordingBullet::fired.size(), 1u);
    RecordingBullet* arrow = RecordingBullet::fired[0].Get();
    // The target is now straight ahead on +z, so the shot's unit direction is (0, 0, 1) although
    // the line still pointed along +x.
    EXPECT_NEAR(arrow->fireVector.x, 0.f, 1e-4f);
    EXPECT_NEAR(arrow->fireVector.z, 1.f, 1e-4f);
    EXPECT_FALSE(line->gameObject().activeSelf());  // the line went back to the pool
    EXPECT_EQ(monster._area.Get(), nullptr);
}

// The base monster keeps its marker out after the attack event, and no bullet is even taken from
// the pool.
TEST_F(RangeEnemyTest, PlainRangeEnemyMarksTheSpotAndReleasesNothing) {
    auto& monster = MakeMonster<RangeEnemy>(Vec3(0.f));
    monster._projectleName = kShot;
    monster._goTarget.Reset(&MakeTarget(Vec3(2.f, 0.f, 2.f)));
    monster.OnAniEvent_AttackBegin();
    monster.OnAniEvent_Attack();
    EXPECT_EQ(CountActive("SolidArea"), 1);
    EXPECT_TRUE(RecordingBullet::fired.empty());
    EXPECT_EQ(CountActive(kShot), 0);
}

TEST_F(RangeEnemyTest, AnAttackCutBeforeItsShotLeavesNoMarkerBehindWhenTheNextOneBegins) {
    Actor& target = MakeTarget(Vec3(0.f, 0.f, 6.f));
    const struct {
        RangeEnemy* monster;
        const char* marker;
    } kinds[] = {{&MakeMonster<ArrowEnemy>(Vec3(0.f)), "LineArea"},
                 {&MakeMonster<ParabolaEnemy>(Vec3(3.f, 0.f, 0.f)), "SolidArea"},
                 {&MakeMonster<RangeEnemy>(Vec3(-3.f, 0.f, 0.f)), "SolidArea"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.marker);
        // Taken anew for each monster, since the lobbing and the plain one share the SolidArea
        // marker and one from the previous round may still be out.
        const int before = CountActive(k.marker);
        k.monster->_projectleName = kShot;
        k.monster->_goTarget.Reset(&target);
        k.monster->OnAniEvent_AttackBegin();
        VfxEffect* first = k.monster->_area.Get();
        ASSERT_NE(first, nullptr);
        // Frozen or knocked back between the events: the attack event never comes, and the
        // monster attacks again later.
        for (int i = 0; i < 3; ++i) k.monster->OnAniEvent_AttackBegin();
        // Four begins without a shot leave one marker, so each new begin has to give back the one
        // before it.
        EXPECT_EQ(CountActive(k.marker), before + 1);
        k.monster->OnAniEvent_Attack();
    }
    // The lobbed shell took its marker; the archer's line went back with its shot.
    EXPECT_EQ(RecordingBullet::fired.size(), 2u);
}

TEST_F(RangeEnemyTest, DeadRangedMonstersReleaseNothing) {
    auto& arrow = MakeMonster<ArrowEnemy>(Vec3(0.f));
    auto& parabola = MakeMonster<ParabolaEnemy>(Vec3(3.f, 0.f, 0.f));
    Actor& target = MakeTarget(Vec3(0.f, 0.f, 6.f));
    // The vector type is spelled out because a bare list of two different pointer types would not
    // compile in a range-for.
    for (RangeEnemy* monster : std::vector<RangeEnemy*>{&arrow, &parabola}) {
        monster->_projectleName = kShot;
        monster->_goTarget.Reset(&target);
        monster->OnAniEvent_AttackBegin();
        // Death falls after the marker is out but before the shot, so the attack event itself has
        // to check health.
        monster->_hp = 0.f;  // killed between the two events
        monster->OnAniEvent_Attack();
    }
    EXPECT_TRUE(RecordingBullet::fired.empty());
    // Also rules out a bullet that was rented but never fired.
    EXPECT_EQ(CountActive(kShot), 0);
}

}  // namespace
