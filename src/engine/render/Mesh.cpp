/*
 * Edits indexed triangle lists in place. Each edit ends in Touch, so the version moves on once the
 * new vertices and indices are complete; code that writes the vectors directly has to call Touch
 * itself.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

namespace qm {

void Mesh::Clear() {
    vertices.clear();
    indices.clear();
    Touch();
}

void Mesh::Append(const Mesh& other, const Mat4& m) {
    // The inverse transpose keeps normals perpendicular to their surface under uneven scale, where
    // the plain matrix would tilt them.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    const auto base = static_cast<uint32_t>(vertices.size());
    for (const MeshVertex& v : other.vertices)
        vertices.push_back({Vec3(m * Vec4(v.position, 1.f)), Normalized(normalMatrix * v.normal)});
    for (uint32_t i : other.indices) indices.push_back(base + i);
    Touch();
}

void Mesh::AddTriangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c) {
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.insert(indices.end(), {base, base + 1, base + 2});
    Touch();
}

void Mesh::Weld(float tolerance) {
    const auto same = [tolerance](const Vec3& a, const Vec3& b) {
        const Vec3 d = glm::abs(a - b);
        return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
    };
    std::vector<MeshVertex> kept;
    std::vector<uint32_t> remap(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const MeshVertex& v = vertices[i];
        const auto found = std::find_if(kept.begin(), kept.end(), [&](const MeshVertex& k) {
            return same(k.position, v.position) && same(k.normal, v.normal);
        });
        // When nothing matches, this is kept.size(), the very slot the push below fills. A quad
        // stored as a, b, c, a, c, d maps to 0, 1, 2, 0, 2, 3 and keeps four vertices.
        remap[i] = static_cast<uint32_t>(found - kept.begin());
        if (found == kept.end()) kept.push_back(v);
    }
    for (uint32_t& i : indices) i = remap[i];
    vertices = std::move(kept);
    Touch();
}

void Mesh::Bounds(Vec3& min, Vec3& max) const {
    if (vertices.empty()) {
        min = max = Vec3(0.f);
        return;
    }
    // Starting from a real vertex keeps the origin out of the box of a mesh that lies away from
    // it.
    min = max = vertices.front().position;
    for (const MeshVertex& v : vertices) {
        min = glm::min(min, v.position);
        max = glm::max(max, v.position);
    }
}

}  // namespace qm
