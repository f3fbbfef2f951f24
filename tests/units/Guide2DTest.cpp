/*
 * Checks a ground guide that draws a line or circle through a child sprite. The fixture builds a
 * guide object with the sprite under it. Tests call one of the ShowGuide overloads and read the
 * target size in _size, then step 0.01 s frames and watch the renderer's own size grow toward it.
 * A line's length can also be cut by walls placed through the physics world. The last test follows
 * the count of live guides.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/TestWorld.h"
#include "units/Guide2D.h"
#include "units/GuideType.h"

namespace {

using qm::Vec2;
using qm::Vec3;

constexpr float kFrame = 0.01f;
// The bit for layer 12, the layer that Wall() puts its box on; the two must change together.
constexpr uint32_t kWallMask = 1u << 12;

class Guide2DTest : public qm::test::WorldTest {
protected:
    void SetUp() override {
        qm::GameObject& sprite = world.CreateObject("Sprite", &object);
        // Pitched 90 degrees about x, the sprite's y axis lies along the guide's z axis, so size.y
        // is the length along the ground and size.x the width.
        sprite.transform().SetLocalEulerAngles(Vec3(90.f, 0.f, 0.f));
        renderer = &sprite.AddComponent<qm::SpriteRenderer>();
        renderer->sprite = "Strip";
        renderer->pivot = qm::SpritePivot::NearEdge;
        renderer->size = Vec2(0.f);
        guide = &object.AddComponent<Guide2D>();
        guide->_renderer.Reset(renderer);
    }
    // A wall 1 unit thick whose near face is at z = nearZ, on layer 12.
    void Wall(float nearZ) {
        qm::GameObject& wall = world.CreateObject("Wall");
        wall.layer = 12;
        // Wall(4) fills z 4 to 5 and y 0 to 1, so it reaches down to a guide drawn at height 0.05.
        wall.transform().SetPosition(Vec3(0.f, 0.5f, nearZ + 0.5f));
        wall.AddComponent<qm::BoxCollider>().size = Vec3(10.f, 1.f, 1.f);
        world.RunFrames(1, kFrame);  // the physics world takes it in at a step
    }
    // Ten frames of 0.01 s make 0.1 s, the whole growth time the hide test sets.
    void Grow() { world.RunFrames(10, kFrame); }

    qm::GameObject& object = world.CreateObject("Guide");
    qm::SpriteRenderer* renderer = nullptr;
    Guide2D* guide = nullptr;
};

TEST(GuideTypeTest, ShapesHaveTheirNumbers) {
    EXPECT_EQ(static_cast<int>(GuideType::Line), 0);
    EXPECT_EQ(static_cast<int>(GuideType::Circle), 1);
    EXPECT_EQ(sizeof(GuideType), 4u);
}

TEST_F(Guide2DTest, TheStartPointIsRaisedToTheMinimumHeightOnly) {
    struct Case {
        float y, drawn;
    };
    // Heights 0 and -1 are lifted to 0.05, while 0.3 is already above the minimum and stays; x and
    // z pass through unchanged.
    for (Case c : {Case{0.f, 0.05f}, Case{-1.f, 0.05f}, Case{0.3f, 0.3f}}) {
        SCOPED_TRACE(c.y);
        guide->ShowGuide(Vec3(2.f, c.y, 1.f), 1.5f);
        EXPECT_EQ(object.transform().position(), Vec3(2.f, c.drawn, 1.f));
    }
}

TEST_F(Guide2DTest, ShowingGrowsFromNothingAndTheLastTickDrawsExactlyTheFullSize) {
    guide->_animationTime = 0.04f;
    // The end sits at the minimum height because the start is raised to it; with an end at y 0 the
    // length would come out slightly over 6.
    guide->ShowGuide(Vec3(0.f), Vec3(0.f, Guide2D::kMinHeight, 6.f), 0.8f);  // level with S
    EXPECT_TRUE(guide->_isDoing);
    EXPECT_EQ(guide->_size, Vec2(0.8f, 6.f));
    world.RunFrames(1, kFrame);
    // One tick of 0.01 s out of 0.04 s is a quarter of the growth, so 1.5 of the 6 units show.
    EXPECT_NEAR(renderer->size.y, 6.f * 0.25f, 1e-4f);
    EXPECT_TRUE(guide->_isDoing);
    // Five ticks make 0.05 s, past the 0.04 s. The exact comparisons below hold only if the ticker
    // is clamped to the animation time.
    world.RunFrames(4, kFrame);
    EXPECT_FALSE(guide->_isDoing);
    EXPECT_EQ(guide->_aniTicker, guide->_animationTime);
    EXPECT_EQ(renderer->size, Vec2(0.8f, 6.f));
}

TEST_F(Guide2DTest, HideDuringGrowthFreezesThePartialSize) {
    guide->_animationTime = 0.1f;
    guide->ShowGuide(Vec3(0.f), 3.f);
    world.RunFrames(3, kFrame);
    guide->Hide();
    EXPECT_FALSE(guide->_isDoing);
    const Vec2 partial = renderer->size;
    // Three ticks out of ten give 0.3 of the full width 3, which is 0.9.
    EXPECT_NEAR(partial.x, 0.9f, 1e-4f);
    Grow();
    EXPECT_EQ(renderer->size, partial);
}

TEST_F(Guide2DTest, ALineGuideStopsAtAWallOnlyWhenAMaskIsGiven) {
    Wall(4.f);
    struct Case {
        const char* name;
        std::optional<uint32_t> mask;
        float length;
    };
    // Only a mask holding bit 12 cuts the 8 unit line to 4; bit 3 looks at another layer and
    // leaves it whole.
    for (const Case& c : {Case{"wall layer", kWallMask, 4.f}, Case{"no mask", std::nullopt, 8.f},
                          Case{"other layers", 1u << 3, 8.f}}) {
        SCOPED_TRACE(c.name);
        guide->ShowGuide(Vec3(0.f), Vec3(0.f, 0.f, 8.f), 1.f, std::nullopt, c.mask);
        EXPECT_NEAR(guide->_size.y, c.length, 1e-3f);
        // Here the point gives only the direction: the explicit length 8 replaces its distance of
        // 2, and the wall then cuts that to 4.
        guide->ShowGuide(Vec3(0.f), Vec3(0.f, 0.f, 2.f), 1.f, 8.f, std::nullopt, c.mask);
        EXPECT_NEAR(guide->_size.y, c.length, 1e-3f);
        // The identity rotation looks along +z, straight at the wall.
        guide->ShowGuide(Vec3(0.f), qm::Quat(1.f, 0.f, 0.f, 0.f), 1.f, 8.f, std::nullopt, c.mask);
        EXPECT_NEAR(guide->_size.y, c.length, 1e-3f);
    }
}

TEST_F(Guide2DTest, ALineGuideLiesLevelAlongItsLine) {
    // The ground offset (3, 4) normalises to (0.6, 0.8). Height is left out of the direction but
    // still counts in the length, which is measured from the raised start: the root of 9 + 1.95
    // squared + 16, about 5.37.
    guide->ShowGuide(Vec3(1.f, 0.f, 1.f), Vec3(4.f, 2.f, 5.f), 0.5f);
    const Vec3 forward = object.transform().forward();
    EXPECT_NEAR(forward.x, 0.6f, 1e-4f);
    EXPECT_NEAR(forward.y, 0.f, 1e-4f);
    EXPECT_NEAR(forward.z, 0.8f, 1e-4f);
    EXPECT_NEAR(guide->_size.y, glm::distance(Vec3(1.f, 0.05f, 1.f), Vec3(4.f, 2.f, 5.f)), 1e-4f);

    guide->ShowGuide(Vec3(0.f), Vec3(-2.f, -1.f, 0.f), 0.5f, 3.f);
    EXPECT_NEAR(object.transform().forward().x, -1.f, 1e-4f);
    EXPECT_EQ(guide->_size, Vec2(0.5f, 3.f));

    const qm::Quat q = qm::LookRotation(Vec3(0.f, 0.f, -1.f));
    guide->ShowGuide(Vec3(0.f), q, 0.5f, 3.f);
    EXPECT_NEAR(object.transform().forward().z, -1.f, 1e-4f);
}

TEST_F(Guide2DTest, AColourTintsTheSpriteAndNoColourLeavesIt) {
    renderer->color = qm::Color(1.f, 1.f, 1.f, 1.f);
    guide->ShowGuide(Vec3(0.f), 2.f);
    EXPECT_EQ(renderer->color, qm::Color(1.f, 1.f, 1.f, 1.f));
    guide->ShowGuide(Vec3(0.f), 2.f, qm::Color(1.f, 0.f, 0.f, 0.5f));
    EXPECT_EQ(renderer->color, qm::Color(1.f, 0.f, 0.f, 0.5f));
    // A circle is given by one number, used for both sides of the size.
    EXPECT_EQ(guide->_size, Vec2(2.f, 2.f));
}

// Every guide made counts, however it is made (added, copied with its object), until destroyed.
TEST_F(Guide2DTest, LiveCountFollowsEveryGuideMadeAndDestroyed) {
    // The count is shared by all guides, so the test compares with a starting value instead of a
    // fixed number.
    const int before = Guide2D::LiveCount();
    EXPECT_GE(before, 1) << "the fixture's guide";
    qm::GameObject& copy = world.Instantiate(object);
    EXPECT_EQ(Guide2D::LiveCount(), before + 1);
    qm::GameObject& other = world.CreateObject("Other");
    other.AddComponent<Guide2D>();
    EXPECT_EQ(Guide2D::LiveCount(), before + 2);
    world.DestroyImmediate(&copy);
    world.DestroyImmediate(&other);
    world.RunFrames(1, kFrame);  // memory goes at the frame's end
    EXPECT_EQ(Guide2D::LiveCount(), before);
}

}  // namespace
