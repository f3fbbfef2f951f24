#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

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

// The facet error of a ring must be what the crowd's six-sided ring really does to the outline,
// measured on the mesh itself: the farthest a point of the stretched true circle lies from the
// stretched ring, for round, flattened and long shapes either way round.
TEST(LevelOfDetailTest, RingErrorIsTheMeshsFarthestStandOff) {
    std::vector<Vec2> ring;
    for (const MeshVertex& v : PrimitiveMesh(MeshShape::Cylinder, MeshDetail::Crowd).vertices)
        if (v.position.y > 0.99f && std::fabs(v.normal.y) < 0.5f) ring.push_back({v.position.x, v.position.z});
    ASSERT_EQ(ring.size(), 6u);
    std::sort(ring.begin(), ring.end(), [](const Vec2& a, const Vec2& b) { return std::atan2(a.x, a.y) < std::atan2(b.x, b.y); });
    const Vec2 scales[] = {{1, 1}, {0.1f, 0.8f}, {0.8f, 0.1f}, {0.3f, 0.5f}};
    for (const Vec2& s : scales) {
        SCOPED_TRACE(s.x * 10 + s.y);
        float worst = 0.f;
        for (int i = 0; i < 3600; ++i) {
            const float a = glm::two_pi<float>() * static_cast<float>(i) / 3600.f;
            const Vec2 p(0.5f * s.x * std::sin(a), 0.5f * s.y * std::cos(a));
            float nearest = 1e9f;
            for (size_t k = 0; k < ring.size(); ++k) {
                const Vec2 e0 = ring[k] * s, e1 = ring[(k + 1) % ring.size()] * s;
                const float t = std::clamp(glm::dot(p - e0, e1 - e0) / glm::dot(e1 - e0, e1 - e0), 0.f, 1.f);
                nearest = std::min(nearest, glm::length(p - (e0 + (e1 - e0) * t)));
            }
            worst = std::max(worst, nearest);
        }
        const Mat4 model = Placed(Vec3(1, 2, 3), Vec3(s.x, 1.f, s.y));
        EXPECT_NEAR(LevelOfDetail::FacetError(MeshShape::Cylinder, MeshDetail::Crowd, model), worst, 0.02f * worst + 1e-5f);
        EXPECT_EQ(LevelOfDetail::FacetError(MeshShape::Cylinder, MeshDetail::Full, model), 0.f);
    }
}

TEST(LevelOfDetailTest, FacetErrorsGrowWithCoarsenessAndOnlyForRoundShapes) {
    const Mat4 unit = Placed(Vec3(0.f), Vec3(1.f));
    // A circle's sagitta over a sixth of it, radius 0.5; the profile's 45-degree bands err less.
    const float ring = 0.5f * (1.f - std::cos(glm::radians(30.f)));
    EXPECT_NEAR(LevelOfDetail::FacetError(MeshShape::Sphere, MeshDetail::Crowd, unit), ring, 1e-4f);
    EXPECT_NEAR(LevelOfDetail::FacetError(MeshShape::Capsule, MeshDetail::Crowd, unit), ring, 1e-4f);
    // One band per capsule end: the sagitta of a quarter circle.
    EXPECT_NEAR(LevelOfDetail::FacetError(MeshShape::Capsule, MeshDetail::Speck, unit), 0.5f * (1.f - std::cos(glm::radians(45.f))), 1e-4f);
    EXPECT_EQ(LevelOfDetail::FacetError(MeshShape::Sphere, MeshDetail::Speck, unit), LevelOfDetail::FacetError(MeshShape::Sphere, MeshDetail::Crowd, unit));
    for (MeshShape s : {MeshShape::Box, MeshShape::Plane, MeshShape::Crystal})
        EXPECT_EQ(LevelOfDetail::FacetError(s, MeshDetail::Speck, unit), 0.f) << static_cast<int>(s);
    // Scale carries through: twice the size, twice the error.
    EXPECT_NEAR(LevelOfDetail::FacetError(MeshShape::Capsule, MeshDetail::Speck, Placed(Vec3(0.f), Vec3(2.f))),
                2.f * LevelOfDetail::FacetError(MeshShape::Capsule, MeshDetail::Speck, unit), 1e-4f);
}

// A shape keeps its full detail while its coarser facets would stand off by a pixel or more,
// and drops a level as it shrinks; bodies never take the full detail, flat-faced shapes keep
// whatever they are given, and the same shape far off drops: the size that counts is on screen.
TEST(LevelOfDetailTest, DetailFollowsTheErrorOnScreen) {
    const View v;
    const ViewFrustum frustum(v.viewProjection(), kHeight);
    const Vec3 at(0.f);
    const float pixelsPerUnit = frustum.PixelsAcross(at, 1.f);
    const Mat4 unit = Placed(at, Vec3(1.f));
    const float crowdError = LevelOfDetail::FacetError(MeshShape::Capsule, MeshDetail::Crowd, unit) * pixelsPerUnit;
    const float speckError = LevelOfDetail::FacetError(MeshShape::Capsule, MeshDetail::Speck, unit) * pixelsPerUnit;
    struct Case {
        float size;  // of a unit capsule, scaled evenly
        MeshDetail scenery, body;
    };
    const float limit = LevelOfDetail::kMaxFacetErrorPixels;
    const Case cases[] = {
        {10.f * limit / crowdError, MeshDetail::Full, MeshDetail::Crowd},
        {1.05f * limit / crowdError, MeshDetail::Full, MeshDetail::Crowd},
        {0.95f * limit / crowdError, MeshDetail::Crowd, MeshDetail::Crowd},
        {0.95f * limit / speckError, MeshDetail::Speck, MeshDetail::Speck},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const Mat4 model = Placed(at, Vec3(c.size));
        EXPECT_EQ(LevelOfDetail::For(MeshShape::Capsule, model, frustum, MeshDetail::Full), c.scenery);
        EXPECT_EQ(LevelOfDetail::For(MeshShape::Capsule, model, frustum, MeshDetail::Crowd), c.body);
        EXPECT_EQ(LevelOfDetail::For(MeshShape::Box, model, frustum, MeshDetail::Full), MeshDetail::Full);
        EXPECT_EQ(LevelOfDetail::For(MeshShape::Plane, model, frustum, MeshDetail::Crowd), MeshDetail::Crowd);
    }
    const float size = 2.f * limit / crowdError;
    EXPECT_EQ(LevelOfDetail::For(MeshShape::Capsule, Placed(at, Vec3(size)), frustum, MeshDetail::Full), MeshDetail::Full);
    const Vec3 far = -v.eye * 3.f;  // on the view axis, four times as far from the eye
    EXPECT_NE(LevelOfDetail::For(MeshShape::Capsule, Placed(far, Vec3(size)), frustum, MeshDetail::Full), MeshDetail::Full);
}

}  // namespace
}  // namespace qm
