/*
 * Throws shots along quadratic curves and checks the shape of the arc, the frame on which a flight
 * ends and what is hit on the way. SetUp registers the bullet kinds as templates and builds the
 * pools; Lob rents a bullet by name, places it and fires it at a point. A test then steps the
 * world in frames of kStep, which moves the bullet and its clock, or hands a contact straight to
 * OnTriggerEnter. Where a splash burst is expected, the enemies go into the manager's _monster
 * list first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "projectiles/BulletScene.h"
#include "projectiles/MinePrabolaBullet.h"
#include "projectiles/ParabolaBullet.h"
#include "projectiles/ParabolaShell.h"
#include "projectiles/SwordBullet.h"

namespace bullet_test {
namespace {

// The quadratic curve written out, to hold the shots to their three points.
Vec3 Quadratic(float t, Vec3 a, Vec3 b, Vec3 c) { return (1 - t) * (1 - t) * a + 2 * t * (1 - t) * b + t * t * c; }

class ArcingShotTest : public BulletScene {
protected:
    void SetUp() override {
        // The base makes the Boom and Marker templates that Build stocks the effect pool with.
        // Build comes last because its pools name the templates made here.
        BulletScene::SetUp();
        BulletTemplate<ParabolaBullet>("Lob");
        BulletTemplate<ParabolaShell>("Shell");
        BulletTemplate<MinePrabolaBullet>("LobbedMine");
        BulletTemplate<SwordBullet>("Sword");
        Build({"Lob", "Shell", "LobbedMine", "Sword"});
    }
    // Name and Kind must belong together, since the cast from the pool's type is unchecked. The
    // position is set before Fire because the path starts from it.
    template <class Kind>
    Kind* Lob(const std::string& name, Vec3 from, Vec3 to, float speed, float duration, float splash = 0.f) {
        auto* b = static_cast<Kind*>(bulletPool->RentalObject(name));
        b->transform().SetPosition(from);
        b->Init(AllianceType::Player, nullptr, 12.f, speed, shooter, duration, splash, nullptr);
        b->Fire(to);
        return b;
    }
    // Frames of kStep until the bullet is back in its pool (or `limit`).
    int FramesUntilFinished(DefaultBullet* b, int limit = 100) {
        // A bullet already finished gives 0; one that does not end gives limit, so a test fails on
        // the number instead of hanging.
        int frame = 0;
        while (b->gameObject().activeSelf() && frame < limit) {
            world.Step(kStep);
            ++frame;
        }
        return frame;
    }
    GameObject& Tagged(const std::string& tag, Vec3 at) {
        GameObject& o = world.CreateObject(tag);
        o.tag = tag;
        o.transform().SetPosition(at);
        o.AddComponent<qm::BoxCollider>();
        return o;
    }
};

TEST_F(ArcingShotTest, TheControlPointRisesAboveTheStartByEachKindsBestHeight) {
    const Vec3 s(0.f, 1.f, 0.f), e(8.f, -2.f, 6.f);
    const float d = qm::Distance(s, e);
    auto* lob = Lob<ParabolaBullet>("Lob", s, e, 1.f, 5.f);
    auto* mine = Lob<MinePrabolaBullet>("LobbedMine", s, e, 1.f, 5.f);
    // The paths are held by reference, so neither bullet may be fired again before the loop has
    // read them. Here d is sqrt(64 + 9 + 36), about 10.44, which puts the control point at y = 1 +
    // 5.22 = 6.22.
    const struct {
        const char* kind;
        const BezierArc::Path& path;
        float height;
    } cases[] = {{"lobbed shot", lob->_movingPath, 0.5f * d}, {"lobbed mine", mine->_movingPath, 0.5f * d}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(c.path[0], s);
        EXPECT_EQ(c.path[2], e);
        EXPECT_FLOAT_EQ(c.path[1].x, 4.f);
        EXPECT_FLOAT_EQ(c.path[1].z, 3.f);
        EXPECT_FLOAT_EQ(c.path[1].y, s.y + c.height);  // above the start, whatever the end's height
    }

    // The sword's return arc: a tenth of the distance back to the thrower.
    HitLog& enemy = MakeActor("Enemy", AllianceType::Enemy, Vec3(0.f, 0.f, 20.f));
    auto* sword = static_cast<SwordBullet*>(bulletPool->RentalObject("Sword"));
    sword->transform().SetPosition(Vec3(3.f, 4.f, 5.f));
    sword->Init(AllianceType::Player, &enemy, 12.f, 1.f, shooter, 5.f, 0.f, nullptr);
    sword->Fire(Vec3(0.f));
    // On an outbound sword OnFinish starts the flight home instead of ending it. The thrower
    // stands at (0, 0, -5), so the distance is sqrt(9 + 16 + 100), about 11.18, and the control
    // point lies near y = 5.12.
    sword->OnFinish();
    const Vec3 home = shooter->transform().position();
    EXPECT_FLOAT_EQ(sword->_movingPath[1].y, 4.f + 0.1f * qm::Distance(Vec3(3.f, 4.f, 5.f), home));
    EXPECT_EQ(sword->_movingPath[2], home);
}

TEST_F(ArcingShotTest, ALobbedShotFollowsItsCurveAndLandsOrEndsByItsClock) {
    const Vec3 s(0.f, 2.f, 0.f), e(6.f, 0.f, 4.f);
    const Vec3 c(3.f, 2.f + 0.5f * qm::Distance(s, e), 2.f);
    // The curve's parameter grows by speed times kStep a frame: 0.25 at speed 2 reaches the end on
    // frame 4, and 0.5 at speed 4 on frame 2. The clock must pass the duration, so 0.3 s ends on
    // frame 3, at 0.375 s, short of the landing point.
    const struct {
        float speed, duration;
        int finishFrame;
        bool landed;
    } cases[] = {{2.f, 5.f, 4, true},     // 0.5 s to the end, finished on that tick
                 {4.f, 5.f, 2, true},     // 0.25 s
                 {2.f, 0.3f, 3, false},   // the clock first, wherever it is
                 {4.f, 0.2f, 2, false}};  // clock and landing on one tick: it ends by the clock, once
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << k.speed << " duration " << k.duration);
        auto* b = Lob<ParabolaBullet>("Lob", s, e, k.speed, k.duration);
        world.Step(kStep);
        const Vec3 first = Quadratic(kStep * k.speed, s, c, e);
        EXPECT_NEAR(qm::Distance(b->transform().position(), first), 0.f, 1e-4f);
        // It faces along the curve: from the start toward its first point.
        EXPECT_GT(glm::dot(b->transform().forward(), qm::Normalized(first - s)), 0.99f);
        EXPECT_EQ(1 + FramesUntilFinished(b), k.finishFrame);
        // In the last case the curve would be complete on the very tick that ends the clock, yet
        // the shot must not be at e: the clock is settled before the landing.
        EXPECT_EQ(qm::Distance(b->transform().position(), e) < 1e-4f, k.landed);
        EXPECT_EQ(ActiveEffects("Boom"), 1);  // one hit effect, even when clock and landing meet
        // An effect still active here would be counted again in the next case, which expects
        // exactly one.
        world.ForEachObject([&](GameObject& o) {
            if (o.name == "Boom" && o.activeSelf()) effectPool->ReturnObject(o.GetComponent<VfxEffect>());
        });
    }
}

TEST_F(ArcingShotTest, AShellLandsAtTheAimedPointPassingThroughEveryActor) {
    HitLog& enemy = MakeActor("Enemy", AllianceType::Enemy, Vec3(3.f, 1.f, 2.f));
    HitLog& ally = MakeActor("Ally", AllianceType::Player, Vec3(3.f, 2.f, 2.f));
    auto* shell = Lob<ParabolaShell>("Shell", Vec3(0.f, 1.f, 0.f), Vec3(6.f, 0.f, 4.f), 2.f, 5.f);
    // The contacts are handed over directly, so the result does not hang on whether the arc comes
    // close enough to touch the actors.
    shell->OnTriggerEnter(*enemy.GetComponent<qm::Collider>());
    shell->OnTriggerEnter(*ally.GetComponent<qm::Collider>());
    EXPECT_TRUE(shell->gameObject().activeSelf());
    EXPECT_EQ(FramesUntilFinished(shell), 4);
    EXPECT_TRUE(enemy.hits.empty());
    EXPECT_TRUE(ally.hits.empty());
    world.ForEachObject([](GameObject& o) {
        if (o.name == "Boom" && o.activeSelf()) {
            EXPECT_NEAR(qm::Distance(o.transform().position(), Vec3(6.f, 0.f, 4.f)), 0.f, 1e-5f);
        }
    });
    EXPECT_EQ(ActiveEffects("Boom"), 1);
}

TEST_F(ArcingShotTest, AShellEndsOnAWallOrAnObstacleOnly) {
    const struct {
        const char* tag;
        bool ends;
    } cases[] = {{"Wall", true}, {"Obstacle", true}, {"Untagged", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        // No frame is stepped in this test and the object stands 50 units off, so the contact
        // handed over below is the one that decides.
        GameObject& thing = Tagged(c.tag, Vec3(50.f, 0.f, 0.f));
        auto* shell = Lob<ParabolaShell>("Shell", Vec3(0.f), Vec3(6.f, 0.f, 0.f), 1.f, 5.f);
        shell->OnTriggerEnter(*thing.GetComponent<qm::Collider>());
        EXPECT_EQ(shell->gameObject().activeSelf(), !c.ends);
        bulletPool->ReturnObject(shell);
    }
}

TEST_F(ArcingShotTest, AMineRestsWhereItLandsThenBurstsByClockOrThreeSecondsAfterLanding) {
    // At speed 3 the curve advances 0.375 a frame and is complete on frame 3. A duration of 3 s is
    // equalled on frame 24 and passed on frame 25, at 3.125 s. With 10 s the rest decides: 24
    // frames after landing is frame 27, at 3.375 s.
    const struct {
        float duration;
        float burstAt;  // seconds after firing
    } cases[] = {{3.f, 3.125f},    // the clock first: 3 s after firing, long before 3 s of rest
                 {10.f, 3.375f}};  // lands at 0.375 s (speed 3, whole frames), bursts 3 s later
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duration);
        // At 1.5 units from the landing point it is inside the splash range of 3 but clear of
        // contact, as the radii 0.5 and 0.2 reach only 0.7. The one hit expected below therefore
        // comes from the burst.
        HitLog& nearby = MakeActor("Nearby", AllianceType::Enemy, Vec3(5.f, 0.f, 1.5f));
        manager->_monster.emplace_back(&nearby);
        const Vec3 landing(5.f, 0.f, 0.f);
        auto* mine = Lob<MinePrabolaBullet>("LobbedMine", Vec3(0.f, 1.f, 0.f), landing, 3.f, c.duration, 3.f);
        world.RunFrames(3, kStep);
        EXPECT_EQ(mine->transform().position(), landing);  // landed and resting
        const int frames = 3 + FramesUntilFinished(mine);
        EXPECT_FLOAT_EQ(static_cast<float>(frames) * kStep, c.burstAt);
        ASSERT_EQ(nearby.hits.size(), 1u);  // the splash burst, away from the mine
        EXPECT_EQ(nearby.hits[0].damage, 12.f);
        EXPECT_EQ(nearby._actorState, ActorState::CC);
        manager->_monster.clear();
        nearby.gameObject().SetActive(false);
    }
}

TEST_F(ArcingShotTest, AMineAnEnemyTouchesHitsItOnContactAndAgainInTheBurst) {
    HitLog& enemy = MakeActor("Enemy", AllianceType::Enemy, Vec3(1.f, 0.f, 0.f));
    manager->_monster.emplace_back(&enemy);
    auto* mine = Lob<MinePrabolaBullet>("LobbedMine", Vec3(0.f), Vec3(5.f, 0.f, 0.f), 3.f, 3.f, 3.f);
    // Contact sets the mine off before it has landed. The enemy at distance 1 takes the contact
    // hit and, being within the range of 3, the splash as well.
    mine->OnTriggerEnter(*enemy.GetComponent<qm::Collider>());
    EXPECT_FALSE(mine->gameObject().activeSelf());
    EXPECT_EQ(enemy.hits.size(), 2u);
}

TEST_F(ArcingShotTest, ASwordFliesAtItsTargetTurnsBackOnAHitAndEndsInThePoolAtTheThrower) {
    HitLog& enemy = MakeActor("Enemy", AllianceType::Enemy, Vec3(0.f, 0.f, 10.f));
    auto* sword = static_cast<SwordBullet*>(bulletPool->RentalObject("Sword"));
    sword->transform().SetPosition(Vec3(0.f, 2.f, -5.f));
    sword->Init(AllianceType::Player, &enemy, 12.f, 1.f, shooter, 5.f, 0.f, nullptr);
    sword->Fire(Vec3(99.f));  // ignored: it aims at its target
    // The aim takes the target's x and z but keeps the sword's own height of 2, so the flight is
    // level. At speed 1 it covers 20 units a second, 2.5 a frame, and is at z = -2.5 after one
    // step.
    EXPECT_EQ(sword->_endPos, Vec3(0.f, 2.f, 10.f));
    world.Step(kStep);
    EXPECT_NEAR(qm::Distance(sword->transform().position(), Vec3(0.f, 2.f, -5.f + 20.f * kStep)), 0.f, 1e-4f);
    EXPECT_GT(sword->transform().forward().z, 0.999f);

    sword->OnTriggerEnter(*enemy.GetComponent<qm::Collider>());
    ASSERT_EQ(enemy.hits.size(), 1u);
    EXPECT_TRUE(sword->_isReturn);
    EXPECT_TRUE(sword->gameObject().activeSelf());
    EXPECT_FALSE(sword->GetComponent<qm::Collider>()->enabled());  // hurts nobody on the way back
    world.Step(0.05f);
    EXPECT_TRUE(sword->gameObject().activeSelf());
    world.Step(0.0625f);  // past the 0.1 s return
    EXPECT_FALSE(sword->gameObject().activeSelf());
    EXPECT_EQ(ActiveEffects("Boom"), 0);

    // The pool stocks one sword, so this is the same object. Init and Fire must undo what the
    // return left behind, or the reused sword would start out as returning, with its collider off.
    auto* again = static_cast<SwordBullet*>(bulletPool->RentalObject("Sword"));
    ASSERT_EQ(again, sword);
    again->Init(AllianceType::Player, &enemy, 12.f, 1.f, shooter, 5.f, 0.f, nullptr);
    again->Fire(Vec3(0.f));
    EXPECT_FALSE(again->_isReturn);
    EXPECT_TRUE(again->GetComponent<qm::Collider>()->enabled());
}

}  // namespace
}  // namespace bullet_test
