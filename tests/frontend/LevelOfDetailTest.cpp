#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "frontend/LevelOfDetail.h"
#include "frontend/ViewFrustum.h"

namespace qm {
namespace {

constexpr int kWidth = 540, kHeight = 960;

// A camera as the battle's: 60 degrees of view, looking down at the field from above and behind.
struct View {
    Vec3 eye{0, 25, -16.5f};
    Mat4 projection = glm::perspectiveLH_NO(glm::radians(60.f), static_cast<float>(kWidth) / kHeight, 0.3f, 1000.f);
    Mat4 view = glm::lookAtLH(eye, Vec3(0.f), Vec3(0, 1, 0));
    Mat4 viewProjection() const { return projection * view; }
    // Where a world point lands on screen, in pixels.
    Vec2 Pixel(const Vec3& p) const {
        const Vec4 c = viewProjection() * Vec4(p, 1.f);
        return {(c.x / c.w * 0.5f + 0.5f) * kWidth, (c.y / c.w * 0.5f + 0.5f) * kHeight};
    }
};

Mat4 Placed(const Vec3& at, const Vec3& scale) { return glm::scale(glm::translate(Mat4(1.f), at), scale); }

// The pixels a length spans must agree with projecting its two ends, wherever it stands and at
// any distance, or the detail would drop too early for things near the camera.
TEST(LevelOfDetailTest, PixelsAcrossAgreesWithTheProjection) {
    const View v;
    const ViewFrustum frustum(v.viewProjection(), kHeight);
    const Vec3 toEye = Normalized(v.eye);
    const Vec3 across = Normalized(glm::cross(toEye, Vec3(1, 0, 0)));  // faces the camera, on screen vertical
    for (const Vec3& at : {Vec3(0.f), Vec3(6, 0, 8), Vec3(-5, 1, -10), Vec3(0, 0, 40)}) {
        SCOPED_TRACE(at.z);
        const float projected = glm::length(v.Pixel(at + across * 0.5f) - v.Pixel(at - across * 0.5f));
        EXPECT_NEAR(frustum.PixelsAcross(at, 1.f), projected, 0.03f * projected);
        EXPECT_NEAR(frustum.PixelsAcross(at, 2.f), 2.f * frustum.PixelsAcross(at, 1.f), 1e-3f);
    }
    EXPECT_EQ(ViewFrustum(v.viewProjection()).PixelsAcross(Vec3(0.f), 1.f), 0.f) << "no viewport, no pixels";
}

TEST(LevelOfDetailTest, ExtentIsTheLargestSideOfTheScaledShape) {
    struct Case {
        MeshShape shape;
        Vec3 scale;
        float extent;
    };
    const Case cases[] = {
        {MeshShape::Sphere, {0.4f, 0.4f, 0.4f}, 0.4f},   {MeshShape::Capsule, {0.17f, 0.17f, 0.17f}, 0.34f},
        {MeshShape::Capsule, {0.1f, 0.1f, 0.8f}, 0.8f},  {MeshShape::Cylinder, {0.06f, 0.5f, 0.06f}, 1.f},
        {MeshShape::Cone, {0.14f, 0.45f, 0.14f}, 0.45f}, {MeshShape::Plane, {3.f, 1.f, 2.f}, 3.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        EXPECT_NEAR(LevelOfDetail::Extent(c.shape, Placed(Vec3(1, 2, 3), c.scale)), c.extent, 1e-5f);
    }
}

// A shape keeps its full detail while it is large on screen, and drops a level as it shrinks
// below each threshold; bodies never take the full detail.
TEST(LevelOfDetailTest, DetailFollowsTheSizeOnScreen) {
    const View v;
    const ViewFrustum frustum(v.viewProjection(), kHeight);
    const Vec3 at(0.f);
    const float pixelsPerUnit = frustum.PixelsAcross(at, 1.f);
    struct Case {
        float pixels;
        MeshDetail scenery, body;
    };
    const Case cases[] = {
        {200.f, MeshDetail::Full, MeshDetail::Crowd},
        {LevelOfDetail::kFullDetailPixels * 1.05f, MeshDetail::Full, MeshDetail::Crowd},
        {LevelOfDetail::kFullDetailPixels * 0.95f, MeshDetail::Crowd, MeshDetail::Crowd},
        {LevelOfDetail::kCrowdDetailPixels * 0.95f, MeshDetail::Speck, MeshDetail::Speck},
        {2.f, MeshDetail::Speck, MeshDetail::Speck},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixels);
        const float size = c.pixels / pixelsPerUnit;
        const Mat4 model = Placed(at, Vec3(size));
        EXPECT_EQ(LevelOfDetail::For(MeshShape::Sphere, model, frustum, MeshDetail::Full), c.scenery);
        EXPECT_EQ(LevelOfDetail::For(MeshShape::Sphere, model, frustum, MeshDetail::Crowd), c.body);
    }
    // The same sphere far off drops its detail: the size that counts is the one on screen.
    const Mat4 near = Placed(at, Vec3(LevelOfDetail::kFullDetailPixels * 2.f / pixelsPerUnit));
    EXPECT_EQ(LevelOfDetail::For(MeshShape::Sphere, near, frustum, MeshDetail::Full), MeshDetail::Full);
    const Vec3 far = -v.eye * 3.f;  // on the view axis, four times as far from the eye
    const Mat4 away = glm::translate(Mat4(1.f), far) * glm::scale(Mat4(1.f), Vec3(LevelOfDetail::kFullDetailPixels * 2.f / pixelsPerUnit));
    EXPECT_EQ(LevelOfDetail::For(MeshShape::Sphere, away, frustum, MeshDetail::Full), MeshDetail::Speck);
}

}  // namespace
}  // namespace qm
