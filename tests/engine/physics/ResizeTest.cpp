#include <gtest/gtest.h>

#include "engine/physics/CylinderCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsFixture.h"

namespace qm::test {
namespace {

// Colliders resized by logic (a squash tween scales a monster every frame) keep their shape in
// Bullet and resize it in place; these hold the new size to what triggers, rays and the solver see.
class ResizeTest : public PhysicsTest {
protected:
    enum Holder { kLoose, kKinematicBody };
    // A shape of half width 0.5 across x standing at `pos`, loose or as a kinematic body's shape.
    GameObject& Shape(int kind, Holder holder, const Vec3& pos) {
        GameObject& o = world.CreateObject("shape");
        o.SetActive(false);
        o.transform().SetPosition(pos);
        switch (kind) {
            case 0: o.AddComponent<SphereCollider>().radius = 0.5f; break;
            case 1: o.AddComponent<BoxCollider>().size = Vec3(1.f); break;
            case 2: o.AddComponent<CapsuleCollider>().direction = 0; break;  // along x: 2 long
            default: o.AddComponent<CylinderCollider>(); break;
        }
        if (holder == kKinematicBody) o.AddComponent<PhysicsBody>().isKinematic = true;
        o.AddComponent<ContactProbe>();
        o.SetActive(true);
        return o;
    }
    // Where a ray from far along -x meets the shape (the capsule lies along x: 1 farther out), or a big number when it misses.
    static float NearestFromLeft(const Vec3& pos) {
        RaycastHit hit;
        return Physics::Raycast(pos + Vec3(-10, 0, 0), {1, 0, 0}, hit) ? hit.point.x - pos.x : 99.f;
    }
};

TEST_F(ResizeTest, GrownAndShrunkShapesMeetTriggersAndRaysAtTheirNewSize) {
    const char* kinds[] = {"sphere", "box", "capsule", "cylinder"};
    int n = 0;
    for (int kind = 0; kind < 4; ++kind) {
        for (Holder holder : {kLoose, kKinematicBody}) {
            SCOPED_TRACE(std::string(kinds[kind]) + (holder == kLoose ? " loose" : " on a body"));
            const Vec3 base(30.f * static_cast<float>(n++), 0, 0);
            GameObject& shape = Shape(kind, holder, base);
            GameObject& sensor = Ball("sensor", base + Vec3(0, 0, 1.2f), 0.2f, true);
            Steps(1);
            EXPECT_EQ(Probe(sensor).Count("enter:shape"), 0);
            EXPECT_NEAR(NearestFromLeft(base), kind == 2 ? -1.f : -0.5f, 0.02f);
            // Scaled 3: half width 1.5 across z reaches the sensor (1.2 - 0.2 away).
            shape.transform().SetLocalScale(Vec3(3.f));
            Steps(1);
            EXPECT_EQ(Probe(sensor).Count("enter:shape"), 1);
            EXPECT_NEAR(NearestFromLeft(base), kind == 2 ? -3.f : -1.5f, 0.05f);
            // Back to its size a little at a time, as a tween would: it leaves the sensor once.
            for (float s = 2.8f; s > 0.99f; s -= 0.2f) {
                shape.transform().SetLocalScale(Vec3(s));
                Steps(1);
            }
            shape.transform().SetLocalScale(Vec3(1.f));
            Steps(1);
            EXPECT_EQ(Probe(sensor).Count("exit:shape"), 1);
            EXPECT_EQ(Probe(sensor).Count("enter:shape"), 1);
            EXPECT_NEAR(NearestFromLeft(base), kind == 2 ? -1.f : -0.5f, 0.02f);
        }
    }
}

// A size field set by logic moves nothing, yet the shape's new size counts from the next step.
TEST_F(ResizeTest, ASizeFieldSetWithoutAMoveCountsFromTheNextStep) {
    for (Holder holder : {kLoose, kKinematicBody}) {
        SCOPED_TRACE(holder == kLoose ? "loose" : "on a body");
        const Vec3 base(holder == kLoose ? 0.f : 30.f, 0, 0);
        GameObject& shape = Shape(0, holder, base);
        GameObject& sensor = Ball("sensor", base + Vec3(0, 0, 1.2f), 0.2f, true);
        Steps(2);
        shape.GetComponent<SphereCollider>()->radius = 1.5f;
        Steps(1);
        EXPECT_EQ(Probe(sensor).Count("enter:shape"), 1);
        EXPECT_NEAR(NearestFromLeft(base), -1.5f, 0.02f);
        shape.GetComponent<SphereCollider>()->radius = 0.5f;
        Steps(1);
        EXPECT_EQ(Probe(sensor).Count("exit:shape"), 1);
        EXPECT_NEAR(NearestFromLeft(base), -0.5f, 0.02f);
    }
}

// Each field a shape's size is made of, set by logic without a move, counts from the next step.
TEST_F(ResizeTest, EverySizeFieldSetWithoutAMoveCountsFromTheNextStep) {
    struct Case {
        const char* name;
        int kind;
        void (*set)(GameObject& shape);
        float left, top;  // where rays from -x and from above meet it after, from its centre
    };
    const Case cases[] = {
        {"sphere radius", 0, [](GameObject& o) { o.GetComponent<SphereCollider>()->radius = 1.5f; }, -1.5f, 1.5f},
        {"box width", 1, [](GameObject& o) { o.GetComponent<BoxCollider>()->size = {3, 1, 1}; }, -1.5f, 0.5f},
        {"box height", 1, [](GameObject& o) { o.GetComponent<BoxCollider>()->size = {1, 3, 1}; }, -0.5f, 1.5f},
        {"capsule height", 2, [](GameObject& o) { o.GetComponent<CapsuleCollider>()->height = 4.f; }, -2.f, 0.5f},
        {"capsule radius", 2, [](GameObject& o) { o.GetComponent<CapsuleCollider>()->radius = 1.5f; }, -1.5f, 1.5f},
        {"capsule direction", 2, [](GameObject& o) { o.GetComponent<CapsuleCollider>()->direction = 1; }, -0.5f, 1.f},
        {"cylinder radius", 3, [](GameObject& o) { o.GetComponent<CylinderCollider>()->radius = 1.5f; }, -1.5f, 1.f},
        {"cylinder height", 3, [](GameObject& o) { o.GetComponent<CylinderCollider>()->height = 4.f; }, -0.5f, 2.f},
    };
    int n = 0;
    for (const Case& c : cases) {
        for (Holder holder : {kLoose, kKinematicBody}) {
            SCOPED_TRACE(std::string(c.name) + (holder == kLoose ? " loose" : " on a body"));
            const Vec3 base(30.f * static_cast<float>(n++), 0, 0);
            GameObject& shape = Shape(c.kind, holder, base);
            Steps(3);
            c.set(shape);
            Steps(1);
            EXPECT_NEAR(NearestFromLeft(base), c.left, 0.02f);
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(base + Vec3(0, 10, 0), {0, -1, 0}, hit));
            EXPECT_NEAR(hit.point.y - base.y, c.top, 0.02f);
        }
    }
}

// A collider resized while out of play (a pooled monster returned mid-squash) comes back at the
// size it has then.
TEST_F(ResizeTest, ResizedWhileDisabledComesBackAtItsNewSize) {
    for (Holder holder : {kLoose, kKinematicBody}) {
        SCOPED_TRACE(holder == kLoose ? "loose" : "on a body");
        const Vec3 base(holder == kLoose ? 0.f : 30.f, 0, 0);
        GameObject& shape = Shape(0, holder, base);
        GameObject& sensor = Ball("sensor", base + Vec3(0, 0, 1.2f), 0.2f, true);
        Steps(1);
        shape.SetActive(false);
        shape.transform().SetLocalScale(Vec3(3.f));
        Steps(1);
        EXPECT_EQ(Probe(sensor).Count("enter:shape"), 0);
        EXPECT_EQ(NearestFromLeft(base), 99.f);
        shape.SetActive(true);
        Steps(1);
        EXPECT_EQ(Probe(sensor).Count("enter:shape"), 1);
        EXPECT_NEAR(NearestFromLeft(base), -1.5f, 0.02f);
    }
}

// A dynamic ball grown on the ground is pushed up to rest on its new radius: the solver works
// with the new shape (and its inertia), not the one it was inserted with.
TEST_F(ResizeTest, AGrownDynamicBallRestsOnItsNewRadius) {
    Box("ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& ball = Ball("ball", {0, 0.5f, 0}, 0.5f, false);
    ball.GetComponent<PhysicsBody>()->useGravity = true;
    Steps(30);
    ASSERT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
    ball.transform().SetLocalScale(Vec3(2.f));
    Steps(60);
    EXPECT_NEAR(ball.transform().position().y, 1.f, 0.05f);
}

}  // namespace
}  // namespace qm::test
