/*
 * Pins down the behaviour the bullet kinds build on: ending by the clock, telling sides apart on
 * contact, the hit effect and the return to the pool, the expiry routine and the splash burst.
 * Flight tests fire a pooled bullet with Shoot, then step the world or hand the bullet a collider.
 * The two probe classes sit on plain objects instead and open up one part each: ExpiryProbe
 * silences the tick, and BurstProbe exposes SplashBurst. Build has to run before a bullet is
 * rented or an enemy is registered.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "projectiles/BulletScene.h"

namespace bullet_test {
namespace {

class DefaultBulletTest : public BulletScene {};

TEST_F(DefaultBulletTest, FinishesOnTheFirstTickWhoseClockIsPastTheDuration) {
    Build();
    // Four frames make exactly 0.5 s, which is not yet past the limit, so the bullet ends on the
    // fifth. A duration of 0 is already passed on the first frame.
    const struct {
        float duration;
        int finishFrame;  // of kStep each
    } cases[] = {{0.5f, 5}, {0.f, 1}, {1.f, 9}};  // a clock equal to the duration flies on
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "duration " << c.duration);
        DefaultBullet* b = Shoot("Shot", c.duration);
        int frame = 0;
        while (b->gameObject().activeSelf() && frame < 20) {
            world.Step(kStep);
            ++frame;
        }
        EXPECT_EQ(frame, c.finishFrame);
    }
}

TEST_F(DefaultBulletTest, PassesItsOwnSideAndHitsAnyOtherSideOnce) {
    Build();
    const struct {
        AllianceType side;
        bool hit;
    } cases[] = {{AllianceType::Player, false}, {AllianceType::Enemy, true}, {AllianceType::Natural, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.side));
        HitLog& other = MakeActor("Other", c.side, Vec3(0.f, 0.f, 3.f));
        DefaultBullet* b = Shoot("Shot");
        b->OnTriggerEnter(*other.GetComponent<qm::Collider>());
        ASSERT_EQ(other.hits.size(), c.hit ? 1u : 0u);
        EXPECT_EQ(b->gameObject().activeSelf(), !c.hit);
        if (c.hit) {
            EXPECT_EQ(other.hits[0].damage, 12.f);
            EXPECT_EQ(other.hits[0].attacker, shooter);
            EXPECT_EQ(other._hp, 88.f);
        }
        bulletPool->ReturnObject(b);
    }
}

TEST_F(DefaultBulletTest, OnlyAnActorOnTheTouchingObjectItselfCounts) {
    Build();
    HitLog& enemy = MakeActor("Enemy", AllianceType::Enemy, Vec3(0.f));
    // The actor sits on the parent, while the collider handed over belongs to the child. The
    // bullet must not search upward, or the enemy would be hit through its child.
    GameObject& hitBox = world.CreateObject("HitBox", &enemy.gameObject());
    qm::Collider& childCollider = hitBox.AddComponent<qm::SphereCollider>();
    DefaultBullet* b = Shoot("Shot");
    b->OnTriggerEnter(childCollider);
    EXPECT_TRUE(enemy.hits.empty());
    EXPECT_TRUE(b->gameObject().activeSelf());
}

TEST_F(DefaultBulletTest, FinishingSpawnsTheHitEffectAndReleasesTheMarker) {
    Build();
    DefaultBullet* b = Shoot("Shot", 5.f, Vec3(4.f, 1.f, 2.f));
    // Turning the bullet by 90 degrees shows whether the effect copies its rotation: a copy would
    // give a dot product of about 0.707 below. The absolute value is taken there because q and -q
    // are the same rotation.
    b->transform().SetEulerAngles(Vec3(0.f, 90.f, 0.f));
    VfxEffect* marker = effectPool->RentalObject("Marker");
    b->_areaPos.Reset(marker);
    b->OnFinish();

    EXPECT_FALSE(b->gameObject().activeSelf());
    EXPECT_FALSE(marker->gameObject().activeSelf());
    EXPECT_EQ(b->_areaPos, marker);  // released, not forgotten
    ASSERT_EQ(ActiveEffects("Boom"), 1);
    world.ForEachObject([&](GameObject& o) {
        if (o.name != "Boom" || !o.activeSelf()) return;
        const Vec3 p = o.transform().position();
        EXPECT_EQ(p, Vec3(4.f, 1.f, 2.f));
        EXPECT_NEAR(std::abs(glm::dot(o.transform().rotation(), qm::Quat(1, 0, 0, 0))), 1.f, 1e-6f);
        EXPECT_EQ(o.GetComponent<VfxEffect>()->_timer, 0.f);
    });
    // Getting the same bullet back shows that it really went to the pool and was not just switched
    // off.
    EXPECT_EQ(bulletPool->RentalObject("Shot"), b);
}

TEST_F(DefaultBulletTest, ASecondFinishSpawnsAgainButDoesNotReturnTwice) {
    Build();
    DefaultBullet* b = Shoot("Shot");
    b->OnFinish();
    b->OnFinish();
    EXPECT_EQ(ActiveEffects("Boom"), 2);
    EXPECT_TRUE(b->IsAlive());
    EXPECT_FALSE(log.ContainsSubstring("not managed"));
    // Had the bullet been returned twice, both rentals could hand out the same object. The pool
    // stocks one, so the second rental has to be another.
    DefaultBullet* first = bulletPool->RentalObject("Shot");
    DefaultBullet* second = bulletPool->RentalObject("Shot");
    EXPECT_EQ(first, b);
    EXPECT_NE(second, b);
}

// A bullet kind whose tick leaves the clock alone, so only the expiry routine can end it.
class ExpiryProbe : public DefaultBullet {
public:
    int finished = 0;
    void Tick() override {}
    // Counting replaces the real ending, so the object stays active and a second expiry would
    // show.
    void OnFinish() override { ++finished; }
};

TEST_F(DefaultBulletTest, ExpiryRoutineWaitsItsDurationAndNeverForMinusOne) {
    Build();
    ExpiryProbe& forever = world.CreateObject("Forever").AddComponent<ExpiryProbe>();
    forever._duration = -1.f;
    forever.SetTimer();
    ExpiryProbe& zero = world.CreateObject("Zero").AddComponent<ExpiryProbe>();
    // SetTimer turns a duration of 0 into 5 s and writes it back, whereas a fired bullet with
    // duration 0 ends on its first tick. The frames below bracket that limit: 39 make 4.875 s, 41
    // make 5.125 s.
    zero._duration = 0.f;
    zero.SetTimer();
    EXPECT_EQ(zero._duration, 5.f);

    world.RunFrames(39, kStep);  // 4.875 s
    EXPECT_EQ(zero.finished, 0);
    world.RunFrames(2, kStep);
    EXPECT_EQ(zero.finished, 1);
    world.RunFrames(120, kStep);
    EXPECT_EQ(zero.finished, 1);
    EXPECT_EQ(forever.finished, 0);
}

TEST_F(DefaultBulletTest, SettingTheTimerAgainReplacesTheRunningOne) {
    Build();
    ExpiryProbe& b = world.CreateObject("Bullet").AddComponent<ExpiryProbe>();
    b._duration = 2.f;
    b.SetTimer();
    world.RunFrames(8, kStep);  // 1 s
    b.SetTimer();
    world.RunFrames(12, kStep);  // 2.5 s: the first routine would have ended by now
    EXPECT_EQ(b.finished, 0);
    // The second routine began at 1 s and is due at 3 s; these six frames reach 3.25 s.
    world.RunFrames(6, kStep);
    EXPECT_EQ(b.finished, 1);
}

TEST_F(DefaultBulletTest, RingPointsRunFromSixtyDegreesToStraightAlongZ) {
    DefaultBullet bullet;
    const Vec3 center(1.f, 2.f, 3.f);
    bullet.SetStoenMovePoint(center, 3.f);
    // Angles are measured from +z in steps of 60 degrees. With radius 3 the first point lies 3 x
    // sin 60, about 2.598, along x and 3 x cos 60 = 1.5 along z from the center, giving (3.598, 2,
    // 4.5).
    const float h = 3.f * std::sqrt(3.f) / 2.f;
    const Vec3 expected[] = {{1.f + h, 2.f, 4.5f}, {1.f + h, 2.f, 1.5f}, {1.f, 2.f, 0.f},
                             {1.f - h, 2.f, 1.5f}, {1.f - h, 2.f, 4.5f}, {1.f, 2.f, 6.f}};
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(bullet._vecStoneWayPoint[i].x, expected[i].x, 1e-5f);
        EXPECT_FLOAT_EQ(bullet._vecStoneWayPoint[i].y, expected[i].y);
        EXPECT_NEAR(bullet._vecStoneWayPoint[i].z, expected[i].z, 1e-5f);
    }
}

// The bursting kinds' ending, reached the way they reach it.
class BurstProbe : public DefaultBullet {
public:
    using DefaultBullet::SplashBurst;
};

TEST_F(DefaultBulletTest, SplashBurstHitsAndPushesEveryLivingEnemyInRangeInEitherOrder) {
    Build();
    qm::Random::Seed(7);
    HitLog& near = MakeActor("Near", AllianceType::Enemy, Vec3(1.f, 0.f, 0.f));
    HitLog& edge = MakeActor("Edge", AllianceType::Enemy, Vec3(0.f, 0.f, 2.5f));
    HitLog& outside = MakeActor("Outside", AllianceType::Enemy, Vec3(0.f, 0.f, 3.f));  // at the range
    HitLog& dead = MakeActor("Dead", AllianceType::Enemy, Vec3(0.5f, 0.f, 0.f), 0.f);
    for (Actor* a : {&near, &edge, &outside, &dead}) manager->_monster.emplace_back(a);
    BurstProbe& burst = world.CreateObject("Burst").AddComponent<BurstProbe>();
    burst._allianceType = AllianceType::Player;
    // The range is exclusive: Edge at 2.5 is hit, while Outside at exactly 3 is not. Dead is well
    // inside at 0.5 and is passed over because its health is 0.
    burst._splashRange = 3.f;
    burst._myActor.Reset(shooter);

    burst.SplashBurst(20.f, false);  // the mines: hit, then push
    ASSERT_EQ(near.hits.size(), 1u);
    ASSERT_EQ(edge.hits.size(), 1u);
    EXPECT_TRUE(outside.hits.empty());
    EXPECT_TRUE(dead.hits.empty());
    EXPECT_EQ(near.hits[0].damage, 20.f);
    EXPECT_EQ(near.hits[0].attacker, shooter);
    EXPECT_EQ(near.hits[0].stateAtHit, ActorState::Waiting);
    EXPECT_EQ(near._actorState, ActorState::CC);  // pushed after the hit

    // These 0.8 s let the first push run out. If Near were still in CC, the check on its second
    // hit would pass in either order.
    world.RunFrames(40, 0.02f);  // the knockbacks end in Idle
    burst.SplashBurst(5.f, true);  // push, then hit
    ASSERT_EQ(near.hits.size(), 2u);
    EXPECT_EQ(near.hits[1].stateAtHit, ActorState::CC);
}

TEST_F(DefaultBulletTest, SplashBurstWithNoEnemyInRangeHitsNobody) {
    Build();
    HitLog& far = MakeActor("Far", AllianceType::Enemy, Vec3(10.f, 0.f, 0.f));
    manager->_monster.emplace_back(&far);
    BurstProbe& burst = world.CreateObject("Burst").AddComponent<BurstProbe>();
    burst._allianceType = AllianceType::Player;
    burst._splashRange = 3.f;
    burst.SplashBurst(20.f, false);
    EXPECT_TRUE(far.hits.empty());
    // The state is checked as well, since a push without a hit would leave no record in hits.
    EXPECT_EQ(far._actorState, ActorState::Waiting);
}

}  // namespace
}  // namespace bullet_test
