/*
 * Checks the shots that act on an area: black holes that drag enemies in, mines that burst on
 * contact, and zones that stay put. Monster creates an enemy and also registers it with the
 * manager, which is where holes and bursts look for victims. OpenHole runs an orb to the end of
 * its clock and returns the hole it leaves, so the hole tests start with that hole's own clock at
 * zero. Contacts are mostly handed to OnTriggerEnter directly, while pulls and expiry come from
 * stepping the world.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "projectiles/BlackDefaultBullet.h"
#include "projectiles/BlackHoleBullet.h"
#include "projectiles/BulletScene.h"
#include "projectiles/DotDamageBullet.h"
#include "projectiles/InsideDamageBullet.h"
#include "projectiles/MineBullet.h"
#include "projectiles/MineDefaultBullet.h"

namespace bullet_test {
namespace {

class AreaShotTest : public BulletScene {
protected:
    void SetUp() override {
        BulletScene::SetUp();
        BulletTemplate<BlackHoleBullet>("Orb");
        BulletTemplate<BlackDefaultBullet>("Hole");
        BulletTemplate<MineBullet>("Thrown");
        BulletTemplate<MineDefaultBullet>("Placed");
        BulletTemplate<DotDamageBullet>("Poison");
        BulletTemplate<InsideDamageBullet>("Burning");
        // An orb opens its hole by the name of its hit effect, so Boom is replaced here. This is
        // done on the template before Build, so that orbs rented later carry it, and Hole must
        // itself be among the pooled bullets.
        world.templates().Find("Orb")->GetComponent<BlackHoleBullet>()->_hitEffectName = "Hole";
        Build({"Orb", "Hole", "Thrown", "Placed", "Poison", "Burning"});
    }
    HitLog& Monster(Vec3 at) {
        HitLog& m = MakeActor("Monster", AllianceType::Enemy, at);
        manager->_monster.emplace_back(&m);
        return m;
    }
    // An orb fired along +x from the origin that ends after `duration`, leaving its hole.
    BlackDefaultBullet* OpenHole(float duration = 0.125f) {
        // After one step the clock equals 0.125 s, which is not yet past; the second step ends the
        // orb. A duration of 0.25 s or more would outlast both steps. Without an active hole the
        // result is null, so callers check it first.
        auto* orb = Shoot<BlackHoleBullet>("Orb", duration, Vec3(0.f), 1.f);
        world.Step(kStep);
        world.Step(kStep);  // the clock passes: the hole opens where the orb is
        EXPECT_FALSE(orb->gameObject().activeSelf());
        BlackDefaultBullet* hole = nullptr;
        world.ForEachObject([&](GameObject& o) {
            if (o.name == "Hole" && o.activeSelf()) hole = o.GetComponent<BlackDefaultBullet>();
        });
        return hole;
    }
};

TEST_F(AreaShotTest, ABlackHoleShotFliesLevelAndLeavesAHoleArmedForHalfASecond) {
    auto* orb = Shoot<BlackHoleBullet>("Orb", 5.f, Vec3(0.f, 1.f, 0.f), 2.f);
    // Fired again with an upward slant. The direction's z is sqrt(0.5), so the level speed is
    // 0.707 x 5.96, about 4.21; renormalising would give the full 5.96.
    orb->Fire(qm::Normalized(Vec3(0.f, 1.f, 1.f)));
    const Vec3 v = orb->_rbody->velocity();
    EXPECT_FLOAT_EQ(v.y, 0.f);
    EXPECT_NEAR(v.z, std::sqrt(0.5f) * 2.f * 2.98f, 1e-5f);  // flattened, not renormalised
    HitLog& monster = Monster(Vec3(0.f, 1.f, 0.f));
    orb->OnTriggerEnter(*monster.GetComponent<qm::Collider>());  // passes through
    EXPECT_TRUE(monster.hits.empty());
    EXPECT_TRUE(orb->gameObject().activeSelf());
    manager->_monster.clear();

    BlackDefaultBullet* hole = OpenHole();
    ASSERT_NE(hole, nullptr);
    EXPECT_TRUE(hole->_isBlackHole);
    // None of these come from the orb, which Shoot gave a power of 12, a splash of 0 and a
    // duration of 0.125 s.
    EXPECT_EQ(hole->_duration, 0.5f);
    EXPECT_EQ(hole->_splashRange, 2.f);
    EXPECT_EQ(hole->_attackPower, 0.f);
    EXPECT_EQ(ActiveEffects("Boom"), 0);  // the orb leaves no hit visual, only the hole
}

TEST_F(AreaShotTest, TheHoleDragsLevelEnemiesOntoItselfAtFifteenPerSecondAndHoldsThemTillTheBurst) {
    BlackDefaultBullet* hole = OpenHole();
    ASSERT_NE(hole, nullptr);
    const Vec3 at = hole->transform().position();
    // It stands at 4, outside the hole's splash range of 2, so the pull reaches farther than the
    // burst. By the time the hole bursts, the enemy has been dragged into range.
    HitLog& level = Monster(at + Vec3(0.f, 0.f, 4.f));
    HitLog& above = Monster(at + Vec3(0.f, 3.f, 0.f));
    HitLog& far = Monster(at + Vec3(6.f, 0.f, 0.f));
    // Without a collider it cannot touch the hole and end it early: only the pull is seen.
    level.GetComponent<qm::Collider>()->SetEnabled(false);
    // At 15 units a second a frame covers 1.875. After two frames 0.25 is left, and the third must
    // stop on the hole instead of overshooting by 1.625.
    const struct {
        float gap;  // of the level enemy, after each frame of 0.125 s
    } frames[] = {{4.f - 1.875f}, {4.f - 3.75f}, {0.f}, {0.f}};  // onto the hole in ~0.27 s, then held
    for (const auto& f : frames) {
        world.Step(kStep);
        EXPECT_NEAR(qm::Distance(level.transform().position(), at), f.gap, 1e-4f);
    }
    EXPECT_EQ(above.transform().position(), at + Vec3(0.f, 3.f, 0.f));  // straight above: not dragged
    EXPECT_EQ(far.transform().position(), at + Vec3(6.f, 0.f, 0.f));
    EXPECT_TRUE(hole->gameObject().activeSelf());
    world.Step(kStep);  // 0.625 s: past its half second, it bursts
    EXPECT_FALSE(hole->gameObject().activeSelf());
    EXPECT_FALSE(hole->_isBlackHole);
    ASSERT_EQ(level.hits.size(), 1u);
    EXPECT_EQ(level.hits[0].damage, shooter->_attackPower);
    EXPECT_EQ(level.hits[0].stateAtHit, ActorState::CC);  // pushed first, then hit
    EXPECT_TRUE(far.hits.empty());
}

TEST_F(AreaShotTest, AnEnemyTouchingTheHoleEndsItAtOnceWithTheShootersPowerOfThatMoment) {
    BlackDefaultBullet* hole = OpenHole();
    ASSERT_NE(hole, nullptr);
    HitLog& toucher = Monster(hole->transform().position() + Vec3(0.5f, 0.f, 0.f));
    shooter->_attackPower = 40.f;  // a bonus picked while the hole is open
    // The contact strikes with the hole's own power of 0 and then sets off the burst, which reads
    // the shooter's power at that moment, hence 40 after the change above.
    hole->OnTriggerEnter(*toucher.GetComponent<qm::Collider>());
    EXPECT_FALSE(hole->gameObject().activeSelf());
    ASSERT_EQ(toucher.hits.size(), 2u);
    EXPECT_EQ(toucher.hits[0].damage, 0.f);
    EXPECT_EQ(toucher.hits[1].damage, 40.f);
    EXPECT_EQ(toucher.hits[1].attacker, shooter);
}

TEST_F(AreaShotTest, MinesHitWhatTouchesThemAndBurstOverEveryoneInRange) {
    for (const char* kind : {"Thrown", "Placed"}) {
        SCOPED_TRACE(kind);
        // The toucher is in the list as well as in contact, so it is hit twice; the bystander, 2
        // units from the origin with a splash range of 3, gets the burst alone.
        HitLog& toucher = Monster(Vec3(0.f, 0.f, 0.5f));
        HitLog& bystander = Monster(Vec3(2.f, 0.f, 0.f));
        DefaultBullet* mine = bulletPool->RentalObject(kind);
        mine->Init(AllianceType::Player, nullptr, 12.f, 1.f, shooter, 5.f, 3.f, nullptr);
        mine->Fire(Vec3(0.f, 0.f, 0.f));
        mine->OnTriggerEnter(*toucher.GetComponent<qm::Collider>());
        EXPECT_FALSE(mine->gameObject().activeSelf());
        ASSERT_EQ(toucher.hits.size(), 2u);  // the contact hit, then the burst
        ASSERT_EQ(bystander.hits.size(), 1u);
        EXPECT_EQ(bystander.hits[0].stateAtHit, ActorState::Waiting);  // hit first, then pushed
        EXPECT_EQ(bystander._actorState, ActorState::CC);
        EXPECT_EQ(ActiveEffects("Boom"), 1);
        // The finished mine's effect goes back so that the count of one holds for the next kind
        // too.
        world.ForEachObject([&](GameObject& o) {
            if (o.name == "Boom" && o.activeSelf()) effectPool->ReturnObject(o.GetComponent<VfxEffect>());
        });
        manager->_monster.clear();
    }
}

TEST_F(AreaShotTest, AThrownMinesVectorIsItsVelocityAndAPlacedMineStaysPut) {
    DefaultBullet* thrown = bulletPool->RentalObject("Thrown");
    thrown->Init(AllianceType::Player, nullptr, 12.f, 7.f, shooter, 5.f, 3.f, nullptr);
    thrown->Fire(Vec3(1.f, 0.f, 2.f));
    // The vector's length is about 2.24 and would be about 15.7 if the speed of 7 were multiplied
    // in.
    EXPECT_EQ(thrown->_rbody->velocity(), Vec3(1.f, 0.f, 2.f));  // not times its speed
    DefaultBullet* placed = bulletPool->RentalObject("Placed");
    placed->transform().SetPosition(Vec3(3.f, 0.f, 3.f));
    placed->Init(AllianceType::Player, nullptr, 12.f, 7.f, shooter, 5.f, 3.f, nullptr);
    placed->Fire(qm::kForward);
    // Half a second at speed 7 would carry a moving shot 3.5 units, and the duration of 5 s is far
    // from over.
    world.RunFrames(4, kStep);
    EXPECT_EQ(placed->transform().position(), Vec3(3.f, 0.f, 3.f));
}

TEST_F(AreaShotTest, APoisonShotVanishesOnAMonsterWithoutHurtingItAndOnAWallWithoutAnEffect) {
    HitLog& monster = Monster(Vec3(0.f, 0.f, 3.f));
    auto* shot = Shoot<DotDamageBullet>("Poison", 5.f, Vec3(0.f), 2.f);
    EXPECT_NEAR(shot->_rbody->velocity().z, 2.f * 2.98f, 1e-5f);
    shot->OnTriggerEnter(*monster.GetComponent<qm::Collider>());
    EXPECT_FALSE(shot->gameObject().activeSelf());
    EXPECT_EQ(monster._hp, 100.f);
    EXPECT_EQ(ActiveEffects("Boom"), 1);

    GameObject& wall = world.CreateObject("Wall");
    wall.tag = "Wall";
    wall.AddComponent<qm::BoxCollider>();
    auto* again = Shoot<DotDamageBullet>("Poison", 5.f, Vec3(0.f), 2.f);
    again->OnTriggerEnter(*wall.GetComponent<qm::Collider>());
    EXPECT_FALSE(again->gameObject().activeSelf());
    // No frame has passed since the monster was touched, so the one effect counted is still from
    // there; the wall added none.
    EXPECT_EQ(ActiveEffects("Boom"), 1);
}

TEST_F(AreaShotTest, ABurningZoneNeitherMovesNorHitsAndEndsByItsClock) {
    HitLog& monster = Monster(Vec3(0.f));
    auto* zone = Shoot<InsideDamageBullet>("Burning", 0.5f, Vec3(0.f), 3.f);
    // Four frames bring the clock to exactly 0.5 s, which the zone outlives; the fifth ends it. At
    // speed 3 a moving shot would have gone 1.5 units by then.
    world.RunFrames(4, kStep);  // the monster stands inside all along
    EXPECT_TRUE(zone->gameObject().activeSelf());
    EXPECT_EQ(zone->transform().position(), Vec3(0.f));
    world.Step(kStep);
    EXPECT_FALSE(zone->gameObject().activeSelf());
    EXPECT_TRUE(monster.hits.empty());
}

}  // namespace
}  // namespace bullet_test
