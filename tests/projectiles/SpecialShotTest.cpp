/*
 * Covers shots whose flight or hit has a twist of its own: slowing, knocking back, flying so fast
 * that contact must be swept, homing and bouncing. SetUp registers a template for each kind and
 * gives the bouncer a second, solid collider. Tests then rent from the pool and either call
 * OnTriggerEnter directly or let the world's physics find the contact. The pool stocks one of each
 * kind, so a looping test meets the same object again with whatever state it kept, such as the
 * bouncer's hit count.
 */
#include <gtest/gtest.h>

#include "abilities/StateEffectManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "projectiles/BulletScene.h"
#include "projectiles/GuidedBullet.h"
#include "projectiles/IceBullet.h"
#include "projectiles/KnockBullet.h"
#include "projectiles/ReflectBullet.h"
#include "projectiles/StraightKnockBullet.h"
#include "projectiles/TonedoBullet.h"

namespace bullet_test {
namespace {

class SpecialShotTest : public BulletScene {
protected:
    void SetUp() override {
        BulletScene::SetUp();
        BulletTemplate<IceBullet>("Ice");
        BulletTemplate<KnockBullet>("Knock");
        BulletTemplate<TonedoBullet>("Tornado");
        BulletTemplate<StraightKnockBullet>("Fast");
        BulletTemplate<GuidedBullet>("Homing");
        BulletTemplate<ReflectBullet>("Bouncer");
        // The bouncer also needs a solid shape to meet walls with.
        qm::GameObject& bouncer = *world.templates().Find("Bouncer");
        bouncer.AddComponent<qm::SphereCollider>().radius = 0.2f;
        bouncer.GetComponent<qm::PhysicsBody>()->mass = 0.1f;
        Build({"Ice", "Knock", "Tornado", "Fast", "Homing", "Bouncer"});
    }
    GameObject& Block(const std::string& tag, Vec3 at, Vec3 size) {
        GameObject& o = world.CreateObject(tag);
        o.tag = tag;
        o.transform().SetPosition(at);
        o.AddComponent<qm::BoxCollider>().size = size;
        return o;
    }
};

TEST_F(SpecialShotTest, IceAndKnockShotsHitTheFirstEnemyAndFinishAndATornadoTouchesNobody) {
    // Ice does not change the actor's state, and no StateEffectManager exists in this test; its
    // slow is checked in the next one.
    const struct {
        const char* kind;
        bool hits;
        ActorState after;
    } cases[] = {{"Ice", true, ActorState::Waiting}, {"Knock", true, ActorState::CC}, {"Tornado", false, ActorState::Waiting}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        HitLog& ally = MakeActor("Ally", AllianceType::Player, Vec3(0.f, 0.f, 1.f));
        HitLog& enemy = MakeActor("Enemy", AllianceType::Enemy, Vec3(0.f, 0.f, 2.f));
        DefaultBullet* b = Shoot(c.kind, 5.f, Vec3(0.f), 4.f);
        EXPECT_EQ(b->_rbody->velocity(), Vec3(0.f, 0.f, 4.f));  // straight, at its speed
        b->OnTriggerEnter(*ally.GetComponent<qm::Collider>());
        EXPECT_TRUE(b->gameObject().activeSelf());
        b->OnTriggerEnter(*enemy.GetComponent<qm::Collider>());
        EXPECT_EQ(enemy.hits.size(), c.hits ? 1u : 0u);
        EXPECT_EQ(b->gameObject().activeSelf(), !c.hits);
        EXPECT_EQ(enemy._actorState, c.after);
        EXPECT_TRUE(ally.hits.empty());
        bulletPool->ReturnObject(b);
        ally.gameObject().SetActive(false);
        enemy.gameObject().SetActive(false);
    }
}

TEST_F(SpecialShotTest, AnIceHitSlowsTheEnemyForASecondAndAnotherHitRestartsTheSecond) {
    // The manager has to exist before the first hit, as the slow is kept in it, listed by actor.
    auto& effects = world.CreateObject("StateEffectManager").AddComponent<StateEffectManager>();
    HitLog& enemy = MakeActor("Enemy", AllianceType::Enemy, Vec3(0.f, 0.f, 2.f));
    enemy._moveSpeed = 5.f;
    auto hit = [&] {
        DefaultBullet* b = Shoot("Ice", 5.f, Vec3(0.f), 4.f);
        b->OnTriggerEnter(*enemy.GetComponent<qm::Collider>());
    };
    hit();
    ASSERT_NE(effects.FindList(&enemy), nullptr);
    EXPECT_EQ(effects.FindList(&enemy)->size(), 1u);
    EXPECT_FLOAT_EQ(enemy._moveSpeed, 4.f);
    world.RunFrames(6, kStep);  // 0.75 s in, hit again: one slow, its second started anew
    hit();
    // The second hit must renew the running slow. Another slow on top would push the speed below
    // 4, and one that took 4 as the normal speed would not bring back 5 at the end.
    EXPECT_EQ(effects.FindList(&enemy)->size(), 1u);
    EXPECT_FLOAT_EQ(enemy._moveSpeed, 4.f);
    world.RunFrames(6, kStep);  // 1.5 s after the first hit, 0.75 s after the second
    EXPECT_FLOAT_EQ(enemy._moveSpeed, 4.f);
    // Nine frames after the second hit 1.125 s have passed, so the slow is over and the enemy's
    // list is gone.
    world.RunFrames(3, kStep);
    EXPECT_FLOAT_EQ(enemy._moveSpeed, 5.f);
    EXPECT_EQ(effects.FindList(&enemy), nullptr);
}

TEST_F(SpecialShotTest, AFastShotFliesAtTenTimesItsSpeedThroughMonstersAndStopsAtTheFirstHeroWallOrObstacle) {
    // 5 x 10 = 50 units per second: 6.25 units a frame, far more than anything here is thick,
    // so only the swept trigger can see what it passes.
    const struct {
        const char* what;
        float stopAt;  // z where it ends; 0 for "flies on"
    } cases[] = {{"hero", 12.f}, {"Wall", 12.f}, {"Obstacle", 12.f}, {"monster only", 0.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HitLog& monster = MakeActor("Monster", AllianceType::Enemy, Vec3(0.f, 0.f, 6.f));
        GameObject* stopper = nullptr;
        if (std::string(c.what) == "hero") stopper = &MakeActor("Hero", AllianceType::Player, Vec3(0.f, 0.f, 12.f)).gameObject();
        else if (c.stopAt > 0.f) stopper = &Block(c.what, Vec3(0.f, 0.f, 12.f), Vec3(4.f, 4.f, 0.5f));
        // Fired by a hero: its own side does not matter to what stops it.
        auto* b = Shoot<StraightKnockBullet>("Fast", 1.f, Vec3(0.f), 5.f);
        EXPECT_EQ(b->_rbody->velocity(), Vec3(0.f, 0.f, 50.f));
        // This is half of the 1 s duration, so the clock cannot be what ends a shot here, and 25
        // units reach well beyond the stopper at 12.
        world.RunFrames(4, kStep);  // 25 units of flight
        EXPECT_TRUE(monster.hits.empty());
        EXPECT_EQ(b->gameObject().activeSelf(), c.stopAt == 0.f);
        if (c.stopAt > 0.f) {
            // The stop may come up to one frame's flight late, so z must stay below 12 + 6.25 =
            // 18.25.
            EXPECT_LT(b->transform().position().z, c.stopAt + 6.25f);
        }
        bulletPool->ReturnObject(b);
        monster.gameObject().SetActive(false);
        // Left active, the stopper would also end the shot of a later case, above all the one
        // meant to fly on.
        if (stopper) stopper->SetActive(false);
    }
}

TEST_F(SpecialShotTest, TheFastShotsOwnInitKeepsItsSideAndShooter) {
    auto* b = static_cast<StraightKnockBullet*>(bulletPool->RentalObject("Fast"));
    b->_allianceType = AllianceType::Enemy;
    b->_myActor.Reset(shooter);
    // This overload has no parameter for the shooter, so side and shooter are set beforehand and
    // must survive the call; the Player passed here does not replace Enemy. The fifth argument
    // becomes the duration, 3, and the seventh the knock distance, 7.
    b->Init(AllianceType::Player, nullptr, 5.f, 2.f, 3.f, 1.f, 7.f);
    EXPECT_EQ(b->_allianceType, AllianceType::Enemy);
    EXPECT_EQ(b->_myActor, shooter);
    EXPECT_EQ(b->_knockDist, 7.f);
    EXPECT_EQ(b->_duration, 3.f);
    GameObject& where = world.CreateObject("Where");
    where.transform().SetPosition(Vec3(1.f, 5.f, 2.f));
    // The position is taken without its height, so (1, 5, 2) becomes (1, 0, 2).
    b->SetActor(where);
    EXPECT_EQ(b->_myPos, Vec3(1.f, 0.f, 2.f));
}

TEST_F(SpecialShotTest, AHomingShotFliesStraightForHalfASecondThenClosesInOnItsTarget) {
    constexpr float dt = 0.05f;
    HitLog& target = MakeActor("Target", AllianceType::Enemy, Vec3(10.f, 0.f, 0.f));
    target.GetComponent<qm::Collider>()->SetEnabled(false);  // the path, not the hit
    auto* b = static_cast<GuidedBullet*>(bulletPool->RentalObject("Homing"));
    b->transform().SetPosition(Vec3(0.f));
    b->Init(AllianceType::Player, &target, 12.f, 1.f, shooter, 5.f, 0.f, nullptr);
    b->Fire(target.transform().position());
    EXPECT_FLOAT_EQ(b->dis, 10.f);
    // Step until the launch phase is over; the step that ends it is the first homing step.
    Vec3 before(0.f);
    int frames = 0;
    // The loop asks the bullet's own waitTime instead of counting frames, because 0.05 is not
    // exact in binary and the sum may cross the limit a frame sooner or later. On leaving, before
    // holds the last launch position.
    do {
        before = b->transform().position();
        world.Step(dt);
        ++frames;
    } while (b->waitTime < GuidedBullet::kLaunchSeconds && frames < 100);
    // Straight ahead (+z) at 10 units per second, whatever the target's bearing.
    EXPECT_NEAR(before.z, 10.f * dt * static_cast<float>(frames - 1), 1e-3f);
    EXPECT_NEAR(before.x, 0.f, 1e-5f);
    // The first homing frame closes 2 dt / dis of the gap.
    const Vec3 gap = target.transform().position() - before;
    // The share is 2 x 0.05 / 10 = 0.01 on this frame. It has to grow afterwards: at a steady 1
    // percent, 60 frames would leave about 55 percent of a gap of at least 10 units, far more than
    // the 1 allowed below.
    EXPECT_NEAR(qm::Distance(b->transform().position(), before + gap * (2.f * dt / 10.f)), 0.f, 1e-4f);
    world.RunFrames(60, dt);
    EXPECT_LT(qm::Distance(b->transform().position(), target.transform().position()), 1.f);
}

TEST_F(SpecialShotTest, AHomingShotWithoutALivingTargetStaysWhereItIsUntilItsClock) {
    HitLog& target = MakeActor("Target", AllianceType::Enemy, Vec3(10.f, 0.f, 0.f), 0.f);  // dead
    // The casts give both entries one type, which the braced list needs.
    for (Actor* aim : {static_cast<Actor*>(nullptr), static_cast<Actor*>(&target)}) {
        auto* b = static_cast<GuidedBullet*>(bulletPool->RentalObject("Homing"));
        b->transform().SetPosition(Vec3(0.f, 1.f, 0.f));
        b->Init(AllianceType::Player, aim, 12.f, 1.f, shooter, 0.5f, 0.f, nullptr);
        b->Fire(Vec3(10.f, 0.f, 0.f));
        // Without a living target even the straight launch is left out. Four frames reach the 0.5
        // s limit exactly, and the fifth passes it.
        world.RunFrames(4, kStep);
        EXPECT_EQ(b->transform().position(), Vec3(0.f, 1.f, 0.f));
        world.Step(kStep);
        EXPECT_FALSE(b->gameObject().activeSelf());
    }
}

TEST_F(SpecialShotTest, ABouncerVanishesAtItsSecondWallWhenNewAndAtItsThirdWhenReused) {
    // The walls are 1 thick, so their inner faces are at 3.5 and -3.5, and the solid sphere of
    // radius 0.2 meets them with its center near 3.3.
    Block("Wall", Vec3(4.f, 0.f, 0.f), Vec3(1.f, 4.f, 20.f));
    Block("Wall", Vec3(-4.f, 0.f, 0.f), Vec3(1.f, 4.f, 20.f));
    // The order of the flights matters, since the second takes the object the first left behind.
    // Start count and walls met add up to 3 in both, 1 + 2 and 0 + 3, and the count is back at 0
    // after the ending.
    const struct {
        int startCount;
        int walls;  // met in all, the last (which turns it too) ending it
    } flights[] = {{1, 2}, {0, 3}};
    for (const auto& f : flights) {
        SCOPED_TRACE(f.startCount);
        auto* b = static_cast<ReflectBullet*>(bulletPool->RentalObject("Bouncer"));
        EXPECT_EQ(b->_hitCount, f.startCount);  // kept on the object across flights
        b->transform().SetPosition(Vec3(0.f));
        b->transform().SetRotation(qm::LookRotation(qm::kRight));
        b->Init(AllianceType::Player, nullptr, 12.f, 2.f, shooter, 20.f, 0.f, nullptr);
        b->Fire(Vec3(0.f, 0.f, 1.f));  // ignored: it flies along its facing
        int turns = 0;
        float heading = 1.f;
        // 500 frames of 0.02 s are 10 s, half the duration, so a wall has to end the flight and
        // not the clock.
        for (int frame = 0; frame < 500 && b->gameObject().activeSelf(); ++frame) {
            world.Step(0.02f);
            const float now = b->transform().forward().x;
            // A change of sign in the facing's x is a bounce. The facing is read after the step
            // even when that step ended the flight, so the last wall counts too.
            if (now * heading < 0.f) {
                ++turns;
                heading = now;
            }
            ASSERT_LT(std::abs(b->transform().position().x), 4.f);  // never through a wall
        }
        EXPECT_FALSE(b->gameObject().activeSelf());
        EXPECT_EQ(turns, f.walls);
        EXPECT_EQ(b->_hitCount, 0);
    }
}

}  // namespace
}  // namespace bullet_test
