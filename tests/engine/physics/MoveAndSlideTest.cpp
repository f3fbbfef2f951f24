#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsFixture.h"

namespace qm::test {
namespace {

class MoveAndSlideTest : public PhysicsTest {
protected:
    SlideResult Move(GameObject& o, const Vec3& velocity, int maxSlides = 4) {
        return Physics::MoveAndSlide(*o.GetComponent<PhysicsBody>(), velocity, 1.f, maxSlides);
    }
    // How deep a sphere of `radius` at `p` sits in an axis-aligned box (negative: apart).
    static float Depth(const Vec3& p, float radius, const Vec3& boxCenter, const Vec3& boxSize) {
        const Vec3 half = 0.5f * boxSize;
        const Vec3 d = glm::abs(p - boxCenter) - half;
        const float outside = glm::length(glm::max(d, Vec3(0.f)));
        const float inside = std::min(std::max({d.x, d.y, d.z}), 0.f);
        return radius - (outside + inside);
    }
};

TEST_F(MoveAndSlideTest, MoverIsStoppedAndTurnedByWhatItMeets) {
    struct Case {
        const char* name;
        Vec3 start, velocity;
        Vec3 end;      // expected position
        Vec3 normal;   // of the last contact; zero: the way is clear, or no single last contact
    };
    // A wall whose near face is x = 2.5, a post with its face at z = 2.5 (for the corner), radius 0.5.
    const Case cases[] = {
        {"clear way", {0, 1, -4}, {1, 0, 0}, {1, 1, -4}, {0, 0, 0}},
        {"head on", {0, 1, 0}, {5, 0, 0}, {2.f - PhysicsWorld::kSkin, 1, 0}, {-1, 0, 0}},
        {"slanted slides along", {0, 1, 0}, {4, 0, 1}, {2.f - PhysicsWorld::kSkin, 1, 1}, {-1, 0, 0}},
        {"along the face", {2.f - PhysicsWorld::kSkin, 1, -3}, {0, 0, 2}, {2.f - PhysicsWorld::kSkin, 1, -1}, {}},
        {"into the corner", {1, 1, 0}, {3, 0, 4}, {2.f - PhysicsWorld::kSkin, 1, 2.f - PhysicsWorld::kSkin}, {}},
        {"away from the wall", {2.f, 1, 0}, {-2, 0, 0}, {0, 1, 0}, {0, 0, 0}},
    };
    Box("wall", {3, 1, 0}, {1, 4, 10});
    Box("post", {1, 1, 3}, {2, 4, 1});
    Steps(1);  // sizes set after enabling count from the next step
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& mover = Mover("mover", c.start);
        const SlideResult r = Move(mover, c.velocity);
        EXPECT_NEAR(glm::distance(mover.transform().position(), c.end), 0.f, 5e-3f);
        EXPECT_NEAR(glm::distance(r.motion, c.end - c.start), 0.f, 5e-3f);
        const bool blocked = std::string(c.name) == "into the corner" || c.normal != Vec3(0.f);  // corner: two
        EXPECT_EQ(r.hitCount > 0, blocked);
        if (c.normal != Vec3(0.f)) {
            EXPECT_NEAR(glm::distance(r.normal, c.normal), 0.f, 1e-3f);
        }
        world.DestroyImmediate(&mover);
    }
}

TEST_F(MoveAndSlideTest, MoversBlockEachOtherAndStepsDoNotPushThem) {
    GameObject& a = Mover("a", {0, 1, 0});
    GameObject& b = Mover("b", {3, 1, 0});
    Steps(1);
    const SlideResult r = Move(a, {5, 0, 0});
    EXPECT_NEAR(a.transform().position().x, 2.f - PhysicsWorld::kSkin, 2e-3f);
    EXPECT_EQ(r.collider, b.GetComponent<CapsuleCollider>());
    // The other mover, moved in the same step, sees where the first now stands.
    Move(b, {-5, 0, 0});
    EXPECT_NEAR(b.transform().position().x, a.transform().position().x + 1.f + PhysicsWorld::kSkin, 2e-3f);
    Steps(5);
    EXPECT_NEAR(a.transform().position().x, 2.f - PhysicsWorld::kSkin, 2e-3f);
}

TEST_F(MoveAndSlideTest, LayersThatDoNotMeetAndDynamicBodiesDoNotBlock) {
    Box("fence", {3, 1, 0}, {1, 4, 10}, 12);
    GameObject& ball = Ball("ball", {6, 1, 0}, 0.5f, false);
    GameObject& mover = Mover("mover", {0, 1, 0}, 0.5f, 9);
    physics().SetLayersMeet(9, 12, false);
    Steps(1);
    const SlideResult r = Move(mover, {6.3f, 0, 0});
    EXPECT_EQ(r.hitCount, 0);
    EXPECT_NEAR(mover.transform().position().x, 6.3f, 1e-3f);
    // The mover went through the ball; the next steps push the ball out of its way.
    Steps(10);
    EXPECT_GT(glm::distance(ball.transform().position(), mover.transform().position()), 0.99f);
}

TEST_F(MoveAndSlideTest, MoverPutIntoAWallComesOutOnTheNearSide) {
    Box("wall", {3, 1, 0}, {1, 4, 10});
    GameObject& mover = Mover("mover", {0, 1, 0});
    Steps(1);
    mover.transform().SetPosition({2.3f, 1, 0});  // 0.8 deep
    const SlideResult r = Move(mover, {0, 0, 1});
    EXPECT_NEAR(mover.transform().position().x, 2.f - PhysicsWorld::kSkin, 2e-3f);
    EXPECT_NEAR(mover.transform().position().z, 1.f, 2e-3f);
    EXPECT_GE(r.hitCount, 1);
}

// A long random walk among boxes: whatever it is asked, the mover never ends inside one.
TEST_F(MoveAndSlideTest, RandomWalkNeverEndsInsideASolid) {
    struct Block {
        Vec3 center, size;
    };
    std::vector<Block> blocks = {{{0, 1, 8}, {16, 4, 1}}, {{0, 1, -8}, {16, 4, 1}}, {{8, 1, 0}, {1, 4, 16}},
                                 {{-8, 1, 0}, {1, 4, 16}}};
    Random::Seed(7);
    while (blocks.size() < 16) {
        const Block b{{Random::RandomFloat(-6, 6), 1, Random::RandomFloat(-6, 6)},
                      {Random::RandomFloat(0.3f, 2), 4, Random::RandomFloat(0.3f, 2)}};
        if (Depth({0, 1, 0}, 0.5f, b.center, b.size) < 0.f) blocks.push_back(b);  // the start stays free
    }
    for (size_t i = 0; i < blocks.size(); ++i) Box("block" + std::to_string(i), blocks[i].center, blocks[i].size);
    GameObject& mover = Mover("mover", {0, 1, 0}, 0.4f);
    mover.GetComponent<CapsuleCollider>()->height = 0.8f;  // a sphere: the depth check below is exact
    Steps(1);
    float deepest = 0.f;
    for (int i = 0; i < 2000; ++i) {
        const Vec3 v(Random::RandomFloat(-3, 3), 0, Random::RandomFloat(-3, 3));
        Move(mover, v);
        for (const Block& b : blocks) deepest = std::max(deepest, Depth(mover.transform().position(), 0.4f, b.center, b.size));
        if (i % 50 == 0) Steps(1);
    }
    // Box edges are rounded by their collision margin: a sphere may reach 0.3 margin past a sharp edge.
    EXPECT_LT(deepest, 0.35f * PhysicsWorld::kBoxMargin);
    const Vec3 p = mover.transform().position();
    EXPECT_LT(std::max(std::abs(p.x), std::abs(p.z)), 7.5f);  // still in the room
}

// A mover scaled by logic (a squash on a hit) meets triggers with its new size at the next step,
// whether it slid before or after the scale was set; a slide after the step does not undo it.
TEST_F(MoveAndSlideTest, AScaledMoverMeetsTriggersWithItsNewSize) {
    struct Case {
        const char* name;
        bool slideBefore, slideAfter;
    };
    const Case cases[] = {{"scale only", false, false}, {"slide, then scale", true, false},
                          {"scale, then slide", false, true}, {"slide, scale, slide", true, true}};
    std::vector<GameObject*> movers, sensors;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Vec3 base(20.f * static_cast<float>(i), 0, 0);
        movers.push_back(&Mover("mover", base));
        // 1.2 out: beyond the unscaled capsule and sphere (0.5 + 0.3), within the doubled one (1.0 + 0.3).
        sensors.push_back(&Ball("sensor", base + Vec3(1.2f, 0, 0), 0.3f, true));
    }
    Steps(1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_EQ(Probe(*sensors[i]).Count("enter:mover"), 0) << cases[i].name;
        if (cases[i].slideBefore) Move(*movers[i], {0, 0, 0.01f});
        movers[i]->transform().SetLocalScale(Vec3(2.f));
        if (cases[i].slideAfter) Move(*movers[i], {0, 0, 0.01f});
    }
    Steps(1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(Probe(*sensors[i]).Count("enter:mover"), 1) << cases[i].name;
        Move(*movers[i], {0, 0, 0.01f});
    }
    Steps(1);
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(Probe(*sensors[i]).Count("stay:mover"), 1) << cases[i].name;
}

TEST_F(MoveAndSlideTest, OnlyKinematicBodiesMoveThisWay) {
    GameObject& ball = Ball("ball", {0, 0, 0}, 0.5f, false);
    const SlideResult r = Move(ball, {1, 0, 0});
    EXPECT_EQ(r.motion, Vec3(0.f));
    EXPECT_TRUE(log.ContainsSubstring("MoveAndSlide on 'ball' needs a kinematic body"));
    // Made kinematic just now: it counts at once.
    ball.GetComponent<PhysicsBody>()->isKinematic = true;
    Move(ball, {1, 0, 0});
    EXPECT_NEAR(ball.transform().position().x, 1.f, 1e-4f);
    GameObject& mover = Mover("mover", {0, 0, 5});
    Physics::MoveAndSlide(*mover.GetComponent<PhysicsBody>(), {std::nanf(""), 0, 0}, 0.02f);
    EXPECT_TRUE(log.ContainsSubstring("MoveAndSlide on 'mover' needs a finite velocity"));
    EXPECT_EQ(mover.transform().position(), Vec3(0, 0, 5));
}

}  // namespace
}  // namespace qm::test
