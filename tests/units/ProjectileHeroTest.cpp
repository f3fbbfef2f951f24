/*
 * Checks what four heroes release on their attack event or skill: a fan of shots, a short shot, a
 * lobbed mine with a shield for the crystal, and lasers with a straight shot. Each test makes a
 * hero, sets its fields by hand and calls OnAniEvent_Attack or starts the OnSkill routine. Attacks
 * are read back from RecordingBullet::fired, and skills from the count of active effects and the
 * crystal's state. Time passes only where a test steps it, so checks straight after a call see
 * what was done at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/ActorManager.h"
#include "core/VfxEffect.h"
#include "units/ArcherPlayer.h"
#include "units/Cristal.h"
#include "units/IcePlayer.h"
#include "units/MagePlayer.h"
#include "units/MinePlayer.h"
#include "units/UnitFixture.h"

namespace {
using qm::GameObject;
using qm::Vec3;

// Effects and bullets are registered after the base set-up and before any hero is made, so that
// attacks and skills find them.
class ProjectileHeroTest : public qm::test::UnitFixture {
protected:
    void SetUp() override {
        UnitFixture::SetUp();
        AddEffects();
        AddBullets();
    }
    // Yaws of the fired shots in firing order, rounded to whole degrees so that a test can compare
    // the list exactly despite float error in the rotations.
    std::vector<float> FiredYaws() const {
        std::vector<float> yaws;
        for (const auto& shot : RecordingBullet::fired) yaws.push_back(std::round(Yaw(shot->gameObject())));
        return yaws;
    }
};

// --- ICEWIZARD's fan ------------------------------------------------------------------------

struct VolleyCase {
    // How many shots the hero is told to fire; the expected list is empty where that count has no
    // start angle.
    int shootNum;
    float facing;  // the hero's yaw
    std::vector<float> yaws;
};

class IceVolleyTest : public ProjectileHeroTest, public ::testing::WithParamInterface<VolleyCase> {};

// The first shot's yaw is the hero's facing plus an offset that depends on the shot count, and
// each next one is 15 degrees further. Seven shots start at -45, so facing 60 gives 15, 30 and so
// on up to 105.
TEST_P(IceVolleyTest, FansOutFromTheTableOffset) {
    const VolleyCase& c = GetParam();
    auto& hero = MakeHero<IcePlayer>(Vec3(0.f));
    hero.transform().SetRotation(qm::EulerToQuat(Vec3(0.f, c.facing, 0.f)));
    hero._projectileName = kShot;
    hero._shootNum = c.shootNum;
    hero._prjSpeed = 6.f;

    hero.OnAniEvent_Attack();

    EXPECT_EQ(FiredYaws(), c.yaws);
    for (const auto& shot : RecordingBullet::fired) {
        EXPECT_EQ(shot->_bulletSpeed, 6.f);
        EXPECT_EQ(shot->_duration, 5.f);
        EXPECT_EQ(shot->_allianceType, AllianceType::Player);
        // Fired along its own facing.
        EXPECT_NEAR(glm::dot(shot->fireVector, shot->transform().forward()), 1.f, 1e-5f);
    }
}

// Four shots start at 0 and so fan to one side only, while seven are centred on the facing. The
// counts 1 and 15 fire nothing at all.
INSTANTIATE_TEST_SUITE_P(Cases, IceVolleyTest,
                         ::testing::Values(VolleyCase{4, 0.f, {0, 15, 30, 45}},
                                           VolleyCase{7, 0.f, {-45, -30, -15, 0, 15, 30, 45}},
                                           VolleyCase{7, 60.f, {15, 30, 45, 60, 75, 90, 105}},
                                           VolleyCase{1, 0.f, {}},  // no start angle in the table
                                           VolleyCase{15, 0.f, {}}),
                         [](const auto& info) {
                             // Both values go into the name because 7 shots appear twice, and the
                             // names in a suite must be unique.
                             return "shots" + std::to_string(info.param.shootNum) + "_facing" +
                                    std::to_string(static_cast<int>(info.param.facing));
                         });

TEST_F(ProjectileHeroTest, IceVolleyOutsideTheTableIsReported) {
    auto& hero = MakeHero<IcePlayer>(Vec3(0.f));
    hero._projectileName = kShot;
    hero.OnAniEvent_Attack();  // the constructor's _shootNum 1
    EXPECT_TRUE(log.ContainsSubstring("_shootNum 1 has no start angle"));
}

// --- DARKMAGE's short shot ------------------------------------------------------------------

TEST_F(ProjectileHeroTest, DarkMageShotFliesAtSevenAndEndsAfterAThirdOfASecond) {
    auto& hero = MakeHero<MagePlayer>(Vec3(0.f));
    hero._projectileName = kShot;
    // An odd value on purpose: if the hero's own speed were used, the check for 7 below would
    // fail.
    hero._prjSpeed = 99.f;  // not read
    hero.OnAniEvent_Attack();
    ASSERT_EQ(RecordingBullet::fired.size(), 1u);
    RecordingBullet* shot = RecordingBullet::fired[0].Get();
    EXPECT_EQ(shot->_bulletSpeed, 7.f);
    EXPECT_EQ(shot->_myActor.Get(), &hero);

    // The two checks bracket the end of the flight: still active at 0.28 s, gone by 0.32 s.
    RunSeconds(0.28f);
    EXPECT_TRUE(shot->gameObject().activeSelf());
    RunSeconds(0.04f);
    EXPECT_FALSE(shot->gameObject().activeSelf());  // back in the pool
}

// --- BUMBER's shield ------------------------------------------------------------------------

TEST_F(ProjectileHeroTest, TwoBumberShieldsWithinThreeSecondsEndWithTheFirst) {
    Cristal& cristal = world.CreateObject("Cristal").AddComponent<Cristal>();
    cristal._allianceType = AllianceType::Player;
    cristal._unitType = UnitType::Cristal;
    // The skill finds the crystal through the manager's player list, so it has to be in there
    // before the routine starts.
    manager->_player.emplace_back(&cristal);
    GameObject& spawn = MakeObject("Spawn", Vec3(10.f, 0.f, 0.f));
    manager->_playerSpawnPos.Reset(&spawn);
    auto& hero = MakeHero<MinePlayer>(Vec3(-5.f, 0.f, 0.f));
    RunFrames(1);  // the crystal's on-start

    // The routine runs up to its first wait as soon as it is started, which is why the shield and
    // the move can be checked without stepping a frame.
    hero.StartRoutine(hero.OnSkill());
    EXPECT_TRUE(cristal._isImmortal);
    // Moved beside the spawn point, on the ground, at most 1 away.
    const Vec3 p = hero.transform().position();
    EXPECT_EQ(p.y, 0.f);
    // The small margin covers float rounding when the landing spot is right at distance 1.
    EXPECT_LE(qm::Distance(p, spawn.transform().position()), 1.f + 1e-5f);
    EXPECT_EQ(CountActive("Shield"), 1);

    RunSeconds(1.5f);
    // The second shield starts at 1.5 s and would run to 4.5 s, so the two overlap for half of
    // their time.
    hero.StartRoutine(hero.OnSkill());
    RunSeconds(1.6f);  // 3.1 s after the first: its end clears the shield the second still holds
    EXPECT_FALSE(cristal._isImmortal);
    // The hit costs health although the second shield has about 1.4 s left: immortality is a
    // single flag, not a count of shields.
    cristal.BeHit(100.f, nullptr);
    EXPECT_EQ(cristal._hp, 1900.f);

    // This reaches 4.7 s, past the second shield's end at 4.5 s, to show that clearing the flag
    // twice does no harm.
    RunSeconds(1.6f);  // the second ends too; nothing turns immortality back on
    EXPECT_FALSE(cristal._isImmortal);
}

// The wait that ends the shield must not depend on the hero's object being active. If it stopped
// with the hero, the crystal would stay immortal for good.
TEST_F(ProjectileHeroTest, BumberShieldOutlivesTheHero) {
    Cristal& cristal = world.CreateObject("Cristal").AddComponent<Cristal>();
    cristal._unitType = UnitType::Cristal;
    manager->_player.emplace_back(&cristal);
    auto& hero = MakeHero<MinePlayer>(Vec3(0.f));
    hero.StartRoutine(hero.OnSkill());
    ASSERT_TRUE(cristal._isImmortal);
    hero.gameObject().SetActive(false);  // fell and went back to its pool
    RunSeconds(3.1f);
    EXPECT_FALSE(cristal._isImmortal);
}

TEST_F(ProjectileHeroTest, BumberLobsItsMineAtTheCarriedLandingPoint) {
    auto& hero = MakeHero<MinePlayer>(Vec3(1.f, 0.f, 1.f));
    GameObject& landing = world.CreateObject("End", &hero.gameObject());
    // The landing point is a child of the hero, so the local offset 4 ahead of (1, 0, 1) becomes
    // (1, 0, 5) in the world.
    landing.transform().SetLocalPosition(Vec3(0.f, 0.f, 4.f));
    hero._endPos.Reset(&landing);
    hero._projectileName = kShot;
    hero.OnAniEvent_Attack();
    ASSERT_EQ(RecordingBullet::fired.size(), 1u);
    RecordingBullet* mine = RecordingBullet::fired[0].Get();
    // For the mine, fireVector holds the world point to land on, not a unit direction as it does
    // for the straight shots.
    EXPECT_EQ(mine->fireVector, Vec3(1.f, 0.f, 5.f));
    EXPECT_EQ(mine->transform().position(), Vec3(1.f, 0.f, 1.f));
    EXPECT_EQ(mine->_bulletSpeed, 3.f);
    EXPECT_EQ(mine->_duration, 3.f);
    EXPECT_EQ(mine->_splashRange, 3.f);
}

// --- SOULMASTER's lasers --------------------------------------------------------------------

class ArcherLaserTest : public ProjectileHeroTest, public ::testing::WithParamInterface<int> {};

// Anchors stand at height 3 and lasers must appear at height 1, one for each anchor. With no
// anchors the skill has to run through and create nothing.
TEST_P(ArcherLaserTest, OneLaserPerAnchorTwoBelowIt) {
    const int anchors = GetParam();
    auto& hero = MakeHero<ArcherPlayer>(Vec3(0.f));
    for (int i = 0; i < anchors; ++i) {
        GameObject& anchor = world.CreateObject("Anchor", &hero.gameObject());
        anchor.transform().SetLocalPosition(Vec3(float(i), 3.f, 2.f));
        hero._attackParentPos.emplace_back(&anchor);
    }
    hero.StartRoutine(hero.OnSkill());

    EXPECT_EQ(CountActive("Laser"), anchors);
    // Counts the lasers visited, so that the checks inside the callback cannot pass just because
    // it met none.
    int i = 0;
    world.ForEachObject([&](GameObject& o) {
        if (o.name != "Laser" || !o.activeInHierarchy()) return;
        EXPECT_EQ(o.transform().position().y, 1.f);
        // World objects keep unit scale.
        EXPECT_EQ(o.transform().localScale(), Vec3(1.f));
        ++i;
    });
    EXPECT_EQ(i, anchors);
}

INSTANTIATE_TEST_SUITE_P(Anchors, ArcherLaserTest, ::testing::Values(0, 2));

TEST_F(ProjectileHeroTest, ArcherShootsAlongItsFacingFromTheMuzzle) {
    auto& hero = MakeHero<ArcherPlayer>(Vec3(0.f));
    hero.transform().SetRotation(qm::EulerToQuat(Vec3(0.f, 90.f, 0.f)));
    GameObject& muzzle = world.CreateObject("Muzzle", &hero.gameObject());
    // Yaw 90 turns local +z into world +x, so the muzzle at (0, 1, 1) ends up at (1, 1, 0), and
    // the shot starts there.
    muzzle.transform().SetLocalPosition(Vec3(0.f, 1.f, 1.f));
    hero._muzzle.Reset(&muzzle);
    hero._projectileName = kShot;
    hero._prjSpeed = 12.f;
    hero.OnAniEvent_Attack();
    ASSERT_EQ(RecordingBullet::fired.size(), 1u);
    RecordingBullet* shot = RecordingBullet::fired[0].Get();
    EXPECT_NEAR(Yaw(shot->gameObject()), 90.f, 1e-3f);
    EXPECT_NEAR(qm::Distance(shot->transform().position(), Vec3(1.f, 1.f, 0.f)), 0.f, 1e-5f);
    EXPECT_EQ(shot->_bulletSpeed, 12.f);
    EXPECT_NEAR(shot->fireVector.x, 1.f, 1e-5f);
}

}  // namespace
