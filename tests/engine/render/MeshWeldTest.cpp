#include <gtest/gtest.h>

#include "engine/render/MeshShape.h"

namespace qm {
namespace {

// The triangles of `m` as corner positions and normals, in order.
std::vector<MeshVertex> Corners(const Mesh& m) {
    std::vector<MeshVertex> out;
    for (uint32_t i : m.indices) out.push_back(m.vertices.at(i));
    return out;
}

void ExpectSameTriangles(const std::vector<MeshVertex>& a, const std::vector<MeshVertex>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(glm::length(a[i].position - b[i].position), 0.f, 1e-4f) << "corner " << i;
        EXPECT_NEAR(glm::length(a[i].normal - b[i].normal), 0.f, 1e-4f) << "corner " << i;
    }
}

TEST(MeshWeldTest, MergesOnlyVerticesAlikeInPositionAndNormal) {
    Mesh m;
    const Vec3 up(0, 1, 0), side(1, 0, 0);
    // A quad of two triangles sharing an edge, and a third triangle on that edge facing elsewhere:
    // its corners sit where the quad's are but must keep their own normal.
    m.AddTriangle({{0, 0, 0}, up}, {{0, 0, 1}, up}, {{1, 0, 1}, up});
    m.AddTriangle({{0, 0, 0}, up}, {{1, 0, 1}, up}, {{1, 0, 0}, up});
    m.AddTriangle({{0, 0, 0}, side}, {{1, 0, 1}, side}, {{0, 1, 0}, side});
    const std::vector<MeshVertex> before = Corners(m);
    const uint32_t version = m.version();
    m.Weld(1e-5f);
    EXPECT_EQ(m.vertices.size(), 4u + 3u);
    EXPECT_NE(m.version(), version) << "a welded mesh must be uploaded again";
    ExpectSameTriangles(before, Corners(m));
}

TEST(MeshWeldTest, PointsFartherApartThanTheToleranceStayApart) {
    Mesh m;
    const Vec3 up(0, 1, 0);
    m.AddTriangle({{0, 0, 0}, up}, {{0, 0, 1}, up}, {{1, 0, 1}, up});
    m.AddTriangle({{0.001f, 0, 0}, up}, {{1, 0, 1}, up}, {{1, 0, 0}, up});
    m.Weld(1e-5f);
    EXPECT_EQ(m.vertices.size(), 5u);
}

// The built shapes carry no repeated vertex (every seam, pole and shared face corner is one
// vertex), so the window shades no vertex twice per copy.
TEST(MeshWeldTest, PrimitiveShapesRepeatNoVertex) {
    for (int i = 0; i < kMeshDetailCount * kMeshShapeCount; ++i) {
        const Mesh& m = PrimitiveMesh(static_cast<MeshShape>(i % kMeshShapeCount), static_cast<MeshDetail>(i / kMeshShapeCount));
        SCOPED_TRACE(i);
        Mesh copy = m;
        copy.Weld(1e-5f);
        EXPECT_EQ(copy.vertices.size(), m.vertices.size());
        ExpectSameTriangles(Corners(m), Corners(copy));
    }
}

}  // namespace
}  // namespace qm
