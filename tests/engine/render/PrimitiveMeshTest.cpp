#include <gtest/gtest.h>

#include "engine/render/MeshShape.h"

namespace qm {
namespace {

// Every face winds outward and agrees with its vertex normals; an inside-out shape would be
// culled away or lit from behind in the window.
TEST(PrimitiveMeshTest, EveryShapeWindsOutwardWithMatchingNormals) {
    for (int i = 0; i < kMeshDetailCount * kMeshShapeCount; ++i) {
        const int s = i % kMeshShapeCount;
        const auto detail = static_cast<MeshDetail>(i / kMeshShapeCount);
        SCOPED_TRACE(i);
        const Mesh& m = PrimitiveMesh(static_cast<MeshShape>(s), detail);
        ASSERT_GT(m.triangleCount(), 0);
        ASSERT_EQ(m.indices.size() % 3, 0u);
        Vec3 lo, hi;
        m.Bounds(lo, hi);
        const Vec3 centre = (lo + hi) * 0.5f;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const MeshVertex& a = m.vertices.at(m.indices[i]);
            const MeshVertex& b = m.vertices.at(m.indices[i + 1]);
            const MeshVertex& c = m.vertices.at(m.indices[i + 2]);
            const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            // Poles close with single triangles: a face without area is wasted setup.
            ASSERT_GT(SqrMagnitude(face), 1e-12f) << "triangle " << i / 3 << " has no area";
            EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.f) << "triangle " << i / 3;
            const Vec3 mid = (a.position + b.position + c.position) / 3.f;
            if (static_cast<MeshShape>(s) != MeshShape::Plane) {
                EXPECT_GE(glm::dot(face, mid - centre), -1e-6f) << "triangle " << i / 3 << " faces inward";
            }
        }
    }
}

struct SizeCase {
    MeshShape shape;
    Vec3 size;
};

TEST(PrimitiveMeshTest, UnitSizesAreAsDocumented) {
    const SizeCase cases[] = {{MeshShape::Box, {1, 1, 1}},      {MeshShape::Sphere, {1, 1, 1}},
                              {MeshShape::Capsule, {1, 2, 1}},  {MeshShape::Cylinder, {1, 2, 1}},
                              {MeshShape::Cone, {1, 1, 1}},     {MeshShape::Plane, {1, 0, 1}},
                              {MeshShape::Crystal, {1, 2, 1}}};
    for (const SizeCase& c : cases) {
        Vec3 lo, hi;
        PrimitiveMesh(c.shape).Bounds(lo, hi);
        SCOPED_TRACE(static_cast<int>(c.shape));
        EXPECT_NEAR(hi.y - lo.y, c.size.y, 1e-4f);
        EXPECT_NEAR(hi.x - lo.x, c.size.x, 0.05f);  // round shapes touch their width at a vertex
        EXPECT_NEAR(lo.y + hi.y, 0.f, 1e-4f);       // centred on the origin
    }
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

TEST(PrimitiveMeshTest, CrowdDetailIsLighterWithTheSameHeight) {
    for (MeshShape s : {MeshShape::Sphere, MeshShape::Capsule, MeshShape::Cylinder, MeshShape::Cone}) {
        const Mesh& full = PrimitiveMesh(s);
        const Mesh& crowd = PrimitiveMesh(s, MeshDetail::Crowd);
        EXPECT_LT(crowd.triangleCount() * 2, full.triangleCount() + 1) << static_cast<int>(s);
        Vec3 lo, hi, clo, chi;
        full.Bounds(lo, hi);
        crowd.Bounds(clo, chi);
        EXPECT_NEAR(hi.y - lo.y, chi.y - clo.y, 1e-5f);
    }
}

// Specks are the same shapes as the crowd's, never heavier, and a capsule, the most common body
// part, markedly lighter; sizes stay, so a part does not jump as its detail changes.
TEST(PrimitiveMeshTest, SpeckDetailIsNoHeavierThanCrowdWithTheSameBounds) {
    for (int s = 0; s < kMeshShapeCount; ++s) {
        SCOPED_TRACE(s);
        const Mesh& crowd = PrimitiveMesh(static_cast<MeshShape>(s), MeshDetail::Crowd);
        const Mesh& speck = PrimitiveMesh(static_cast<MeshShape>(s), MeshDetail::Speck);
        EXPECT_LE(speck.triangleCount(), crowd.triangleCount());
        Vec3 lo, hi, slo, shi;
        crowd.Bounds(lo, hi);
        speck.Bounds(slo, shi);
        EXPECT_NEAR(glm::length(hi - shi) + glm::length(lo - slo), 0.f, 1e-5f);
    }
    EXPECT_LE(PrimitiveMesh(MeshShape::Capsule, MeshDetail::Speck).triangleCount() * 3,
              PrimitiveMesh(MeshShape::Capsule, MeshDetail::Crowd).triangleCount() * 2);
}

}  // namespace
}  // namespace qm
