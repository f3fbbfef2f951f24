// Level moves of upright movers are solved in the plane; they must land where Bullet's 3D sweep
// lands them (a motion with the slightest climb still goes through the 3D sweep).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Random.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsFixture.h"

namespace qm::test {
namespace {

constexpr float kClimb = 1e-5f;  // enough to leave the plane, too little to matter

class PlanarSlideTest : public PhysicsTest {
protected:
    SlideResult Move(GameObject& o, const Vec3& velocity) {
        return Physics::MoveAndSlide(*o.GetComponent<PhysicsBody>(), velocity, 1.f);
    }
};

TEST_F(PlanarSlideTest, LevelMovesLandWhereTheSweepInSpaceLandsThem) {
    struct Case {
        const char* name;
        float reach;  // a round blocker at the origin: how near the mover's middle may come; else 0
        std::function<void()> build;
    };
    const Case cases[] = {
        {"upright capsule", 1.1f, [&] { Mover("other", {0, 1, 0}, 0.6f); }},
        {"cylinder", 1.3f, [&] {
             auto& c = world.CreateObject("post").AddComponent<CylinderCollider>();
             c.radius = 0.8f;
             c.height = 3.f;
             c.transform().SetPosition({0, 1, 0});
         }},
        {"sphere at the mover's middle", 1.2f, [&] { Ball("ball", {0, 1, 0}, 0.7f, false).GetComponent<PhysicsBody>()->isKinematic = true; }},
        {"box turned about y", 0.f, [&] {
             GameObject& b = Box("crate", {0, 1, 0}, {2, 3, 1});
             b.transform().SetRotation(glm::angleAxis(glm::radians(30.f), Vec3(0, 1, 0)));
         }},
        {"corner of two boxes", 0.f, [&] {
             Box("a", {0.5f, 1, 0}, {1, 3, 3});
             Box("b", {-0.5f, 1, 1}, {1, 3, 1});
         }},
    };
    Random::Seed(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.UnloadScene(*world.activeScene());
        world.SetActiveScene(world.CreateScene("scene"));
        c.build();
        GameObject& level = Mover("level", {0, 1, -4}, 0.5f, 2);
        GameObject& climbing = Mover("climbing", {0, 1, -4}, 0.5f, 3);
        physics().SetLayersMeet(2, 3, false);  // the two copies do not see each other
        Steps(1);
        int blocked = 0;
        for (int i = 0; i < 60; ++i) {
            // From a ring around the blocker, toward somewhere near its middle.
            const float a = Random::RandomFloat(0, 6.2831853f);
            const Vec3 from(3.f * std::cos(a), 1, 3.f * std::sin(a));
            const Vec3 to(Random::RandomFloat(-1, 1), 1, Random::RandomFloat(-1, 1));
            const Vec3 v = (to - from) * Random::RandomFloat(0.3f, 1.5f);
            level.transform().SetPosition(from);
            climbing.transform().SetPosition(from);
            const SlideResult flat = Move(level, v);
            const SlideResult space = Move(climbing, v + Vec3(0, kClimb, 0));
            const Vec3 p = level.transform().position(), q = climbing.transform().position();
            // Bullet's casts find the contact within their tolerance: its normal may be off by
            // about 0.015 rad, which the slide along it carries on over the rest of the motion.
            EXPECT_LT(glm::length(Vec2(p.x - q.x, p.z - q.z)), 0.005f + 0.012f * glm::length(v)) << "move " << i;
            if (c.reach > 0.f) {
                EXPECT_GT(glm::length(Vec2(p.x, p.z)), c.reach - 1e-4f) << "move " << i;
            }
            EXPECT_EQ(p.y, 1.f);
            EXPECT_EQ(flat.hitCount > 0, space.hitCount > 0) << "move " << i;
            if (flat.hitCount > 0 && space.hitCount > 0) {
                EXPECT_EQ(flat.collider, space.collider) << "move " << i;
                EXPECT_NEAR(glm::distance(flat.normal, space.normal), 0.f, 0.05f) << "move " << i;
            }
            blocked += flat.hitCount > 0;
        }
        EXPECT_GT(blocked, 10);  // the table tests contacts, not clear ways
    }
}

TEST_F(PlanarSlideTest, ShapesWhollyBelowOrAboveDoNotStopALevelMove) {
    Box("ground", {0, -0.5f, 0}, {20, 1, 20});  // top at the mover's feet
    Box("beam", {2, 2.5f, 0}, {1, 1, 10});      // bottom at the mover's head
    GameObject& mover = Mover("mover", {0, 1, 0});
    Steps(1);
    const SlideResult r = Move(mover, {4, 0, 0});
    EXPECT_EQ(r.hitCount, 0);
    EXPECT_NEAR(glm::distance(mover.transform().position(), Vec3(4, 1, 0)), 0.f, 1e-5f);
}

// A kerb only the rounded foot reaches is no outline in the plane: the 3D sweep handles it, and
// the mover never ends inside it.
TEST_F(PlanarSlideTest, AKerbOnlyTheFootMeetsStillBlocks) {
    Box("kerb", {2, 0.15f, 0}, {1, 0.3f, 10});
    GameObject& mover = Mover("mover", {0, 1, 0});
    Steps(1);
    const SlideResult r = Move(mover, {3, 0, 0});
    EXPECT_GT(r.hitCount, 0);
    const Vec3 p = mover.transform().position();
    const Vec3 foot = p - Vec3(0, 0.5f, 0);  // the lower cap's centre
    const Vec3 d = glm::max(glm::abs(foot - Vec3(2, 0.15f, 0)) - Vec3(0.5f, 0.15f, 5), Vec3(0.f));
    EXPECT_GT(glm::length(d), 0.5f - 0.005f);
}

}  // namespace
}  // namespace qm::test
