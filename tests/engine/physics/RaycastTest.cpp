/*
 * Casts rays at boxes and compares the collider, distance, point and normal with values worked out
 * by hand. The fixture sets two walls in a row along x, on layers 0 and 12, and steps once; mask
 * 4096 is 1 << 12 and so picks out the second. Tests that move, turn or resize a box step again
 * before casting, since the cast sees the pose of the last step. Switching a collider or object on
 * or off is checked with no step between.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsFixture.h"

namespace qm::test {
namespace {

class RaycastTest : public PhysicsTest {
protected:
    void SetUp() override {
        Box("plain wall", {3, 0, 0}, {1, 4, 4}, 0);
        Box("knockback wall", {6, 0, 0}, {1, 4, 4}, 12);
        // Box sets the size after the collider is added, so a step is needed before the casts see
        // it. The near faces then stand at x = 3 - 0.5 = 2.5 and x = 6 - 0.5 = 5.5.
        Steps(1);
    }
};

TEST_F(RaycastTest, LayerMaskAndDistanceDecideWhatIsHit) {
    struct Case {
        const char* name;
        // Need not be of unit length: the row with {2, 0, 0} still expects the distance 2.5 in
        // world units, not 1.25.
        Vec3 origin, direction;
        float maxDistance;
        // One bit per layer. The value 2 is layer 1, where no wall stands, so that row is a miss.
        uint32_t mask;
        const char* hitName;  // null: a miss
        float distance;
        Vec3 point, normal;
    };
    // The slanted row meets the face x = 5.5 at z = 5.5 * 0.25 = 1.375, inside the wall's half
    // width of 2, after a path of 5.5 * sqrt(1 + 0.0625), about 5.67.
    const Case cases[] = {
        {"mask 4096 passes layer 0", {0, 0, 0}, {1, 0, 0}, PhysicsWorld::kUnlimited, 4096u, "knockback wall", 5.5f,
         {5.5f, 0, 0}, {-1, 0, 0}},
        {"all layers stop at the first", {0, 0, 0}, {2, 0, 0}, PhysicsWorld::kUnlimited, PhysicsWorld::kAllLayers,
         "plain wall", 2.5f, {2.5f, 0, 0}, {-1, 0, 0}},
        {"too short", {0, 0, 0}, {1, 0, 0}, 5.f, 4096u, nullptr, 0, {}, {}},
        {"from behind", {10, 1, 0}, {-1, 0, 0}, 100.f, 4096u, "knockback wall", 3.5f, {6.5f, 1, 0}, {1, 0, 0}},
        {"slanted", {0, 0, 0}, {1, 0, 0.25f}, PhysicsWorld::kUnlimited, 4096u, "knockback wall",
         5.5f * std::sqrt(1.0625f), {5.5f, 0, 1.375f}, {-1, 0, 0}},
        {"mask without those layers", {0, 0, 0}, {1, 0, 0}, PhysicsWorld::kUnlimited, 2u, nullptr, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        const bool got = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask);
        // Must end the test on a mismatch, as the checks below read hit.collider, which a miss
        // gives no reason to trust.
        ASSERT_EQ(got, c.hitName != nullptr);
        if (!got) continue;
        EXPECT_EQ(hit.collider->gameObject().name, c.hitName);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(glm::distance(hit.point, c.point), 0.f, 1e-3f);
        EXPECT_NEAR(glm::distance(hit.normal, c.normal), 0.f, 1e-3f);
    }
}

TEST_F(RaycastTest, TriggersAreSkippedUnlessAsked) {
    GameObject& zone = Box("zone", {1, 0, 0}, {0.5f, 1, 1}, 12);
    // The flag changes while the collider is off, so it joins again already as a trigger. Its near
    // face at x = 0.75 is in front of both walls, so the first cast has to pass through it.
    zone.GetComponent<BoxCollider>()->SetEnabled(false);
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    zone.GetComponent<BoxCollider>()->SetEnabled(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, PhysicsWorld::kUnlimited, 4096u));
    EXPECT_EQ(hit.collider->gameObject().name, "knockback wall");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, PhysicsWorld::kUnlimited, 4096u, true));
    EXPECT_EQ(hit.collider->gameObject().name, "zone");
}

TEST_F(RaycastTest, MovedWallIsHitWhereTheLastStepLeftIt) {
    GameObject* wall = world.FindObject("knockback wall");
    wall->transform().SetPosition({8, 0, 0});
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, PhysicsWorld::kUnlimited, 4096u));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    wall->SetActive(false);
    // No step in between: an inactive wall is gone from casts at once, unlike a moved one.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, PhysicsWorld::kUnlimited, 4096u));
}

// Moved under another parent with its local pose kept, a wall stands elsewhere in the world,
// even when the two parents have been moved as often as each other.
TEST_F(RaycastTest, AWallMovedUnderAnotherParentIsHitWhereItNowStands) {
    GameObject& near = world.CreateObject("near holder");
    GameObject& far = world.CreateObject("far holder");
    near.transform().SetPosition({10, 0, 0});
    far.transform().SetPosition({20, 0, 0});
    GameObject& wall = Box("held wall", {0, 0, 0}, {1, 4, 4}, 12);
    // Passing false keeps the local pose, so the wall jumps to its parent's place and spans x =
    // 9.5 to 10.5.
    wall.SetParent(&near, false);
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({12, 0, 0}, {-1, 0, 0}, hit, PhysicsWorld::kUnlimited, 4096u));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);  // its face at 10.5
    wall.SetParent(&far, false);
    Steps(1);
    ASSERT_TRUE(Physics::Raycast({12, 0, 0}, {1, 0, 0}, hit, PhysicsWorld::kUnlimited, 4096u));
    EXPECT_EQ(hit.collider->gameObject().name, "held wall");
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);  // its face at 19.5
    // Looks for a shape left behind at the old place. The ray ends at x = 9, far enough to meet
    // the old face at 10.5 but short of the knockback wall's face at 6.5.
    EXPECT_FALSE(Physics::Raycast({12, 0, 0}, {-1, 0, 0}, hit, 3.f, 4096u));
}

// A loose collider keeps parts of its last pose while its rotation, scale and centre stay; each
// change of one of them, alone or after moves, must reach the shape by the next step.
TEST_F(RaycastTest, AMovingBoxIsHitAlongItsCurrentTurnScaleAndCentre) {
    GameObject& beam = Box("beam", {0, 0, 10}, {4, 1, 1}, 12);
    auto& box = *beam.GetComponent<BoxCollider>();
    Transform& t = beam.transform();
    struct Case {
        const char* name;
        void (*change)(Transform& t, BoxCollider& box);
    };
    // The rows build on each other, so their order matters. By the last one the scale is still 2
    // and the centre still 1: the middle lies at x = -1 + 2 * 1 = 1 and the box spans x = -3 to 5.
    const Case cases[] = {
        {"moved", [](Transform& t, BoxCollider&) { t.SetPosition({1, 0, 10}); }},
        {"moved again", [](Transform& t, BoxCollider&) { t.SetPosition({2, 0, 10}); }},
        {"the same pose set again", [](Transform& t, BoxCollider&) { t.SetPosition({2, 0, 10}); }},
        {"turned a quarter", [](Transform& t, BoxCollider&) { t.SetEulerAngles({0, 90, 0}); }},
        {"moved while turned", [](Transform& t, BoxCollider&) { t.SetPosition({0, 0, 10}); }},
        {"stretched", [](Transform& t, BoxCollider&) { t.SetLocalScale({2, 1, 1}); }},
        {"centre shifted", [](Transform&, BoxCollider& b) { b.center = {1, 0, 0}; }},
        {"turned back and moved", [](Transform& t, BoxCollider&) {
             t.SetEulerAngles({0, 0, 0});
             t.SetPosition({-1, 0, 10});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(t, box);
        Steps(1);
        // Just inside and just beyond both ends of the long axis, seen from above.
        const float half = 0.5f * box.size.x;
        for (const float end : {-1.f, 1.f}) {
            // The offsets are local and go through the whole transform, so once the beam is
            // stretched the 0.1 inset is 0.2 in the world and the 0.2 overshoot is 0.4.
            const Vec3 inside = t.TransformPoint(box.center + Vec3(end * (half - 0.1f), 0, 0));
            const Vec3 beyond = t.TransformPoint(box.center + Vec3(end * (half + 0.2f), 0, 0));
            RaycastHit hit;
            // Cast straight down from y = 5 onto the top face at y = 0.5, which gives 4.5 whatever
            // the turn about y.
            ASSERT_TRUE(Physics::Raycast({inside.x, 5, inside.z}, {0, -1, 0}, hit, 10.f, 4096u));
            EXPECT_EQ(hit.collider, &box);
            EXPECT_NEAR(hit.distance, 4.5f, 1e-2f);  // the top face, within the box's margin
            EXPECT_FALSE(Physics::Raycast({beyond.x, 5, beyond.z}, {0, -1, 0}, hit, 10.f, 4096u));
        }
    }
}

TEST_F(RaycastTest, BadInputLogsAndMisses) {
    RaycastHit hit;
    const float nan = std::nanf("");
    EXPECT_FALSE(Physics::Raycast({nan, 0, 0}, {1, 0, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    // Comes after the error count, so the test asks only that a negative distance misses, not
    // whether it logs.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, -1.f));
}

}  // namespace
}  // namespace qm::test
