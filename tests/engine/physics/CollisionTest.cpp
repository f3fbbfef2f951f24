/*
 * Drives dynamic bodies by velocity, gravity, spin or a direct change of position, then checks
 * where they end up and what their probes recorded. Contacts are read from both sides, since each
 * object's probe keeps its own events and collisions. The last test feeds in unusable sizes and
 * NaN values and looks for the log messages, with the colliders still counted.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsFixture.h"

namespace qm::test {
namespace {

class CollisionTest : public PhysicsTest {};

TEST_F(CollisionTest, SphereThrownAtAWallReportsTheWallNormalOnce) {
    GameObject& wall = Box("wall", {5, 0, 0}, {1, 6, 6});
    GameObject& ball = Ball("ball", {0, 0, 0}, 0.5f, false);
    ball.GetComponent<PhysicsBody>()->SetVelocity({10, 0, 0});
    // The ball moves 0.2 a step and touches the wall's face at x = 4.5 after about 20 steps, with
    // its centre at 4. The remaining steps hold it near the wall, so a count of one also shows
    // that a lasting contact is not reported again.
    Steps(50);
    ContactProbe& probe = Probe(ball);
    ASSERT_EQ(probe.Count("hit:wall"), 1);
    const Collision& c = probe.collisions.front();
    EXPECT_EQ(c.collider, wall.GetComponent<BoxCollider>());
    // Guards the GetContact(0) calls below, which need at least one contact.
    ASSERT_GE(c.contactCount, 1);
    EXPECT_NEAR(glm::distance(c.GetContact(0).normal, Vec3(-1, 0, 0)), 0.f, 1e-3f);
    EXPECT_NEAR(c.GetContact(0).point.x, 4.5f, 0.05f);
    EXPECT_NEAR(c.relativeVelocity.x, -10.f, 1e-3f);  // before the contact, the wall comes at the ball
    // The wall hears it with the normal turned toward itself.
    ASSERT_EQ(Probe(wall).Count("hit:ball"), 1);
    EXPECT_NEAR(glm::distance(Probe(wall).collisions.front().GetContact(0).normal, Vec3(1, 0, 0)), 0.f, 1e-3f);
    // Stopped by the wall, not through it.
    EXPECT_LT(ball.transform().position().x, 4.01f);
}

// The ball overlaps the wall only while its centre is between x = 4.7 and 5.3. Moving 2 a step it
// would stand at 4 and then 6, so checking overlaps at the end of each step would miss the wall.
TEST_F(CollisionTest, FastBallDoesNotTunnelThroughAThinWall) {
    Box("wall", {5, 0, 0}, {0.2f, 6, 6});
    GameObject& ball = Ball("ball", {0, 0, 0}, 0.2f, false);
    ball.GetComponent<PhysicsBody>()->SetVelocity({100, 0, 0});  // 2 units per step
    Steps(10);
    EXPECT_EQ(Probe(ball).Count("hit:wall"), 1);
    EXPECT_LT(ball.transform().position().x, 5.f);
}

TEST_F(CollisionTest, BodySetIntoAWallIsPushedOut) {
    Box("wall", {5, 0, 0}, {1, 6, 6});
    GameObject& ball = Ball("ball", {0, 0, 0}, 0.5f, false);
    Steps(2);
    ball.transform().SetPosition({4.3f, 0, 0});  // 0.8 deep in the wall
    Steps(5);
    // Resting against the face puts the centre at 4.5 - 0.5 = 4. The upper bound demands that the
    // ball is out of the wall, the lower one that it was not flung far away.
    EXPECT_LT(ball.transform().position().x, 4.05f);
    EXPECT_GT(ball.transform().position().x, 3.5f);
}

TEST_F(CollisionTest, VelocityMovesBodiesAndLogicMayTeleportThem) {
    GameObject& ball = Ball("ball", {0, 0, 0}, 0.5f, false);
    GameObject& point = world.CreateObject("point");
    // A body with no collider has to follow the same rules as the ball.
    point.AddComponent<PhysicsBody>();
    for (GameObject* o : {&ball, &point}) {
        SCOPED_TRACE(o->name);
        o->GetComponent<PhysicsBody>()->SetVelocity({0, 0, 5});
        Steps(10);
        EXPECT_NEAR(o->transform().position().z, 1.f, 1e-3f);
        // Moving the transform must not cost the body its velocity: ten more steps add 1 along z
        // from the new place, giving (3, 0, 1).
        o->transform().SetPosition({3, 0, 0});
        Steps(10);
        EXPECT_NEAR(glm::distance(o->transform().position(), Vec3(3, 0, 1)), 0.f, 1e-3f);
        EXPECT_NEAR(o->GetComponent<PhysicsBody>()->velocity().z, 5.f, 1e-3f);
    }
}

TEST_F(CollisionTest, GravityOnlyWhenAsked) {
    GameObject& ball = Ball("ball", {0, 10, 0}, 0.5f, false);
    Steps(10);
    EXPECT_FLOAT_EQ(ball.transform().position().y, 10.f);
    ball.SetActive(false);
    // Set while the ball is inactive, so this covers gravity as read on joining, not a change to a
    // body in play.
    ball.GetComponent<PhysicsBody>()->useGravity = true;
    ball.SetActive(true);
    Steps(10);
    EXPECT_LT(ball.transform().position().y, 9.9f);
}

TEST_F(CollisionTest, AngularVelocityTurnsTheBodyInDegreesPerSecond) {
    GameObject& ball = Ball("ball", {0, 0, 0}, 0.5f, false);
    // With angular drag the spin would fade, and one second would turn the ball less than 90
    // degrees.
    ball.GetComponent<PhysicsBody>()->angularDrag = 0.f;
    ball.SetActive(false);  // settings are read when the body joins
    ball.SetActive(true);
    ball.GetComponent<PhysicsBody>()->SetAngularVelocity({0, 90, 0});
    Steps(50);  // one second
    EXPECT_NEAR(ball.transform().eulerAngles().y, 90.f, 0.5f);
}

TEST_F(CollisionTest, BadSizesAndValuesAreLoggedAndClamped) {
    Box("flat", {0, 0, 0}, {0, -1, 1});
    GameObject& cap = world.CreateObject("capsule");
    cap.AddComponent<CapsuleCollider>().radius = -2.f;
    GameObject& ball = Ball("ball", {0, 0, 0}, 0.5f, false);
    // The bad velocity and the bad position are separate paths, each with its own message below.
    ball.GetComponent<PhysicsBody>()->SetVelocity({std::nanf(""), 0, 0});
    ball.transform().SetPosition({std::nanf(""), 0, 0});
    Steps(3);
    EXPECT_TRUE(log.ContainsSubstring("BoxCollider on 'flat': sizes must be positive"));
    EXPECT_TRUE(log.ContainsSubstring("CapsuleCollider on 'capsule': sizes must be positive"));
    EXPECT_TRUE(log.ContainsSubstring("PhysicsBody on 'ball': ignoring a non-finite velocity"));
    EXPECT_TRUE(log.ContainsSubstring("Collider on 'ball' has a non-finite position"));
    // The box, the capsule and the ball all stay in play despite their bad values.
    EXPECT_EQ(physics().ColliderCount(), 3);
}

}  // namespace
}  // namespace qm::test
