#pragma once
// Triangles in an object's local space: positions and normals, indexed. Procedural shapes and
// pose snapshots are meshes; the window uploads each once and again only when `version` changes.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace qm {

struct MeshVertex {
    Vec3 position{0.f};
    Vec3 normal{0, 1, 0};
};

class Mesh {
public:
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;

    // Empties the mesh but keeps its storage, so a reused snapshot does not allocate.
    void Clear();
    // Appends `other` transformed by `m` (normals by its inverse transpose).
    void Append(const Mesh& other, const Mat4& m);
    void AddTriangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c);
    // Merges vertices that agree in position and normal to within `tolerance`, keeping every
    // triangle as it is: a renderer shades each vertex once, so seams and poles built of copies
    // cost it work for nothing. Quadratic in the vertex count: for small built shapes.
    void Weld(float tolerance);
    // Marks the triangles changed for whoever mirrors them.
    void Touch() { ++version_; }
    uint32_t version() const { return version_; }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    // Extent of the positions; zero for an empty mesh.
    void Bounds(Vec3& min, Vec3& max) const;

private:
    uint32_t version_ = 1;
};

}  // namespace qm
