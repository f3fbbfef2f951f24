/*
 * Changes settings on bodies and colliders, runs fixed steps, and reads the outcome from the
 * transform, the body's velocity, a raycast or the contact events. The tests of changed fields
 * step before the change as well as after it, so the old value has already been in the simulation
 * when the new one arrives. The expected distances rest on a step of 0.02 seconds: ten steps at
 * speed 5 cover 1 unit.
 */
#include <gtest/gtest.h>

#include "engine/physics/CylinderCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsFixture.h"

namespace qm::test {
namespace {

class BodyFieldsTest : public PhysicsTest {};

// Fields set on a body that is already enabled count from the next step.
TEST_F(BodyFieldsTest, FieldsChangedOnAnEnabledBodyTakeEffect) {
    struct Case {
        const char* name;
        void (*change)(PhysicsBody&);
        Vec3 velocity, angularVelocity;
        bool (*holds)(const GameObject& ball);
    };
    const Case cases[] = {
        {"gravity on", [](PhysicsBody& b) { b.useGravity = true; }, {}, {},
         [](const GameObject& o) { return o.transform().position().y < -0.1f; }},
        {"rotation frozen", [](PhysicsBody& b) { b.freezeRotationY = true; }, {}, {0, 90, 0},
         [](const GameObject& o) { return std::abs(o.transform().eulerAngles().y) < 0.01f; }},
        {"drag", [](PhysicsBody& b) { b.drag = 0.9f; }, {5, 0, 0}, {},
         [](const GameObject& o) { return o.GetComponent<PhysicsBody>()->velocity().x < 2.f; }},
        {"made kinematic", [](PhysicsBody& b) { b.isKinematic = true; }, {5, 0, 0}, {},
         [](const GameObject& o) { return std::abs(o.transform().position().x) < 1e-4f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& ball = Ball("ball", {0, 0, 0}, 0.5f, false);
        Steps(1);
        PhysicsBody& body = *ball.GetComponent<PhysicsBody>();
        // The field changes before the velocities are set, so the kinematic case hands a speed of
        // 5 to a body that must stay put, and the frozen case a spin that would turn a free body
        // visibly within these 25 steps, half a second.
        c.change(body);
        body.SetVelocity(c.velocity);
        body.SetAngularVelocity(c.angularVelocity);
        Steps(25);
        EXPECT_TRUE(c.holds(ball)) << ball.transform().position().x << " " << ball.transform().position().y;
        // Each case starts at the origin, so this ball must go before the next is created there,
        // or the two would overlap.
        world.DestroyImmediate(&ball);
    }
}

TEST_F(BodyFieldsTest, KinematicMadeDynamicMovesWithTheVelocityGivenAtOnce) {
    GameObject& ball = Ball("ball", {0, 0, 0}, 0.5f, false);
    PhysicsBody& body = *ball.GetComponent<PhysicsBody>();
    body.isKinematic = true;
    Steps(2);
    // No step runs between clearing the flag and setting the velocity, so the velocity must
    // survive the switch to dynamic.
    body.isKinematic = false;
    body.SetVelocity({0, 0, 5});
    Steps(10);
    EXPECT_NEAR(ball.transform().position().z, 1.f, 1e-3f);
}

TEST_F(BodyFieldsTest, MovedCentreOfABodysShapeMovesWhatRaysHit) {
    GameObject& ball = Ball("ball", {0, 0, 0}, 0.5f, false);
    Steps(1);
    // The sphere's near side is now at z = 3.5, so the ray from 10 travels 6.5; a shape left at
    // the old centre would give 9.5.
    ball.GetComponent<SphereCollider>()->center = {0, 0, 3};
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 10}, {0, 0, -1}, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
}

TEST_F(BodyFieldsTest, CylinderIsUprightAndScaled) {
    GameObject& post = world.CreateObject("post");
    post.transform().SetLocalScale({2, 1, 1});
    auto& cylinder = post.AddComponent<CylinderCollider>();
    cylinder.radius = 0.5f;
    cylinder.height = 4.f;
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 0, 0}, {-1, 0, 0}, hit));  // radius 0.5 × largest of x, z scale
    EXPECT_NEAR(hit.distance, 4.f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));  // half the height along y
    EXPECT_NEAR(hit.distance, 3.f, PhysicsWorld::kBoxMargin);
    // The top is at y = 2, so a ray at 2.5 passes over it.
    EXPECT_FALSE(Physics::Raycast({0, 2.5f, 5}, {0, 0, -1}, hit));
    // At 400 a second the shot goes from x = -5 to 3 in one step, clear past the post's -1 to 1,
    // so enter and exit both come from that step with no stay between.
    GameObject& shot = Shot("shot", {-5, 1, 0}, 0.1f, {400, 0, 0});
    Steps(1);
    EXPECT_EQ(Probe(shot).events, (std::vector<std::string>{"enter:post", "exit:post"}));
}

}  // namespace
}  // namespace qm::test
