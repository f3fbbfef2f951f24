/*
 * Flies three kinds of bullet through a small scene and checks what ends a flight: an enemy, a
 * wall or the clock. The fixture's SetUp builds one template per class, and the tests shoot by
 * template name, step the world in frames of 0.02 s and read back whether the bullet's object is
 * still active. A finished bullet is deactivated and not destroyed here, so its pointer can still
 * be read after the hit.
 */
#include <gtest/gtest.h>

#include "projectiles/BulletScene.h"
#include "projectiles/FollowBullet.h"
#include "projectiles/PlayerBullet.h"
#include "projectiles/StraightBullet.h"

namespace bullet_test {
namespace {

class StraightBulletTest : public BulletScene {
protected:
    void SetUp() override {
        BulletScene::SetUp();
        BulletTemplate<StraightBullet>("Arrow");
        BulletTemplate<PlayerBullet>("Bolt");
        BulletTemplate<FollowBullet>("Orb");
        Build({"Arrow", "Bolt", "Orb"});
    }
    qm::Collider& Wall(Vec3 at) {
        GameObject& wall = world.CreateObject("Wall");
        wall.tag = "Wall";
        wall.transform().SetPosition(at);
        return wall.AddComponent<qm::SphereCollider>();
    }
};

TEST_F(StraightBulletTest, FliesThroughAnAllyAndHitsTheEnemyBehindIt) {
    HitLog& ally = MakeActor("Ally", AllianceType::Player, Vec3(0.f, 0.f, 2.f));
    HitLog& enemy = MakeActor("Enemy", AllianceType::Enemy, Vec3(0.f, 0.f, 4.f));
    HitLog& behind = MakeActor("Behind", AllianceType::Enemy, Vec3(0.f, 0.f, 6.f));
    StraightBullet* arrow = Shoot<StraightBullet>("Arrow");
    EXPECT_EQ(arrow->_rbody->velocity(), Vec3(0.f, 0.f, 10.f));
    // At 10 units per second a frame moves the arrow 0.2, so 100 frames allow 20 units, far beyond
    // all three actors. The run stops as soon as the arrow goes inactive.
    EXPECT_TRUE(world.RunUntil([&] { return !arrow->gameObject().activeSelf(); }, 100, 0.02f));
    EXPECT_TRUE(ally.hits.empty());
    ASSERT_EQ(enemy.hits.size(), 1u);
    EXPECT_TRUE(behind.hits.empty());
    EXPECT_EQ(ActiveEffects("Boom"), 1);
    EXPECT_NEAR(arrow->transform().position().z, 3.5f, 0.5f);
}

TEST_F(StraightBulletTest, OnlyThePlayerShotEndsAtAWallAndLeavesNoHitEffect) {
    Wall(Vec3(0.f, 0.f, 2.f));
    StraightBullet* arrow = Shoot<StraightBullet>("Arrow", 0.5f, Vec3(1.f, 0.f, 0.f));
    // The clock of 0.5 s outlasts the 0.3 s flown below, so a bolt that is gone by then was ended
    // by the wall and not by its age.
    PlayerBullet* bolt = Shoot<PlayerBullet>("Bolt", 0.5f);
    arrow->transform().SetPosition(Vec3(0.f));  // both fly into the wall side by side
    VfxEffect* marker = effectPool->RentalObject("Marker");
    bolt->_areaPos.Reset(marker);
    world.RunFrames(15, 0.02f);  // 0.3 s: both have passed z = 2
    EXPECT_FALSE(bolt->gameObject().activeSelf());
    EXPECT_TRUE(arrow->gameObject().activeSelf());
    EXPECT_EQ(ActiveEffects("Boom"), 0);
    EXPECT_TRUE(marker->gameObject().activeSelf());  // the marker is not released by a wall
    EXPECT_GT(arrow->transform().position().z, 2.5f);
}

TEST_F(StraightBulletTest, ThePlayerShotsFireKeepsTheClockAndStopsAnySpin) {
    PlayerBullet* bolt = Shoot<PlayerBullet>("Bolt", 5.f);
    StraightBullet* arrow = Shoot<StraightBullet>("Arrow", 5.f);
    world.RunFrames(10, 0.02f);
    bolt->_rbody->SetAngularVelocity(Vec3(0.f, 90.f, 0.f));
    bolt->Fire(qm::kRight);
    arrow->Fire(qm::kRight);
    // Ten frames of 0.02 s put 0.2 s on both clocks; the second Fire leaves the bolt's there and
    // sets the arrow's back to 0.
    EXPECT_NEAR(bolt->_timeFromFired, 0.2f, 1e-4f);
    EXPECT_EQ(arrow->_timeFromFired, 0.f);
    EXPECT_EQ(bolt->_rbody->angularVelocity(), Vec3(0.f));
    EXPECT_EQ(bolt->_rbody->velocity(), Vec3(10.f, 0.f, 0.f));
}

TEST_F(StraightBulletTest, AFollowShotStaysPutUntilItsClockOrAnEnemy) {
    FollowBullet* orb = Shoot<FollowBullet>("Orb", 0.25f, Vec3(3.f, 0.f, 3.f));
    world.RunFrames(10, 0.02f);
    EXPECT_EQ(orb->transform().position(), Vec3(3.f, 0.f, 3.f));
    EXPECT_TRUE(orb->gameObject().activeSelf());
    // The 0.2 s so far is under the orb's 0.25 s; four more frames make 0.28 s and pass it.
    world.RunFrames(4, 0.02f);
    EXPECT_FALSE(orb->gameObject().activeSelf());
}

}  // namespace
}  // namespace bullet_test
