#include "engine/render/MeshShape.h"

#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace qm {
namespace {

// Round shapes come in two tessellations; `Tess` is the one being built.
struct Tess {
    int sides;
    int sphereBands;  // from pole to pole
    int capBands;     // per capsule end
};
constexpr Tess kFull{12, 8, 4};
constexpr Tess kCrowd{6, 4, 2};
constexpr Tess kSpeck{6, 4, 1};

// Every triangle winds so that cross(b - a, c - a) points out of the shape.
void Quad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    const Vec3 n = Normalized(glm::cross(b - a, c - a));
    m.AddTriangle({a, n}, {b, n}, {c, n});
    m.AddTriangle({a, n}, {c, n}, {d, n});
}

Mesh MakeBox() {
    Mesh m;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float s : {-1.f, 1.f}) {
            Vec3 n(0.f), u(0.f), v(0.f);
            n[axis] = s;
            u[(axis + 1) % 3] = 1.f;
            v[(axis + 2) % 3] = 1.f;
            if (s < 0) std::swap(u, v);
            const Vec3 c = n * h;
            Quad(m, c - u * h - v * h, c + u * h - v * h, c + u * h + v * h, c - u * h + v * h);
        }
    }
    return m;
}

// A surface of revolution about y: rings of (radius, height, normal radius, normal y), smooth.
Mesh Revolve(const std::vector<Vec4>& rings, int sides) {
    Mesh m;
    for (const Vec4& r : rings) {
        for (int i = 0; i <= sides; ++i) {
            const float a = glm::two_pi<float>() * static_cast<float>(i) / sides;
            const float s = std::sin(a), c = std::cos(a);
            m.vertices.push_back({{r.x * s, r.y, r.x * c}, Normalized(Vec3(r.z * s, r.w, r.z * c))});
        }
    }
    const uint32_t row = sides + 1;
    for (uint32_t k = 0; k + 1 < rings.size(); ++k) {
        // Next to a pole (a ring of radius 0) each quad is one triangle: the other has no area
        // and would only cost the rasteriser its setup.
        const bool lowPole = std::fabs(rings[k].x) < 1e-6f, highPole = std::fabs(rings[k + 1].x) < 1e-6f;
        for (uint32_t i = 0; i < static_cast<uint32_t>(sides); ++i) {
            const uint32_t a = k * row + i, b = a + 1, c = a + row, d = c + 1;
            if (!lowPole) m.indices.insert(m.indices.end(), {a, b, c});
            if (!highPole) m.indices.insert(m.indices.end(), {b, d, c});
        }
    }
    return m;
}

// A flat disc at height y facing up (+1) or down (-1).
void Cap(Mesh& m, float y, float radius, float facing, int sides) {
    const Vec3 n(0, facing, 0);
    const auto centre = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, n});
    for (int i = 0; i <= sides; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / sides;
        m.vertices.push_back({{radius * std::sin(a), y, radius * std::cos(a)}, n});
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(sides); ++i) {
        const uint32_t a = centre + 1 + i, b = a + 1;
        if (facing > 0) m.indices.insert(m.indices.end(), {centre, a, b});
        else m.indices.insert(m.indices.end(), {centre, b, a});
    }
}

// Rings of a sphere of radius r centred at height y, between polar angles from and to.
void SphereRings(std::vector<Vec4>& out, float r, float y, float from, float to, int steps) {
    for (int i = 0; i <= steps; ++i) {
        const float t = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        const float s = std::sin(t), c = -std::cos(t);
        out.push_back({r * s, y + r * c, s, c});
    }
}

Mesh MakeSphere(const Tess& t) {
    std::vector<Vec4> rings;
    SphereRings(rings, 0.5f, 0.f, 0.f, glm::pi<float>(), t.sphereBands);
    return Revolve(rings, t.sides);
}

Mesh MakeCapsule(const Tess& t) {
    std::vector<Vec4> rings;
    SphereRings(rings, 0.5f, -0.5f, 0.f, glm::half_pi<float>(), t.capBands);
    SphereRings(rings, 0.5f, 0.5f, glm::half_pi<float>(), glm::pi<float>(), t.capBands);
    return Revolve(rings, t.sides);
}

Mesh MakeCylinder(const Tess& t) {
    Mesh m = Revolve({{0.5f, -1.f, 1.f, 0.f}, {0.5f, 1.f, 1.f, 0.f}}, t.sides);
    Cap(m, 1.f, 0.5f, 1.f, t.sides);
    Cap(m, -1.f, 0.5f, -1.f, t.sides);
    return m;
}

Mesh MakeCone(const Tess& t) {
    // Slant normal of a cone with radius 0.5 over height 1.
    const float ny = 0.5f, nr = 1.f;
    Mesh m = Revolve({{0.5f, -0.5f, nr, ny}, {0.f, 0.5f, nr, ny}}, t.sides);
    Cap(m, -0.5f, 0.5f, -1.f, t.sides);
    return m;
}

Mesh MakePlane() {
    Mesh m;
    Quad(m, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f});
    return m;
}

Mesh MakeCrystal() {
    // Six facets around a waist, pointed at both ends; flat shaded so the facets catch the light.
    Mesh m;
    const int facets = 6;
    const Vec3 top(0, 1, 0), bottom(0, -1, 0);
    for (int i = 0; i < facets; ++i) {
        const float a0 = glm::two_pi<float>() * (static_cast<float>(i) + 0.5f) / facets;
        const float a1 = glm::two_pi<float>() * (static_cast<float>(i) + 1.5f) / facets;
        const Vec3 p0(0.5f * std::sin(a0), 0.2f, 0.5f * std::cos(a0));
        const Vec3 p1(0.5f * std::sin(a1), 0.2f, 0.5f * std::cos(a1));
        const Vec3 up = Normalized(glm::cross(p0 - top, p1 - top));
        const Vec3 n1 = glm::dot(up, p0) < 0 ? -up : up;
        if (glm::dot(glm::cross(p0 - top, p1 - top), n1) > 0) m.AddTriangle({top, n1}, {p0, n1}, {p1, n1});
        else m.AddTriangle({top, n1}, {p1, n1}, {p0, n1});
        const Vec3 down = Normalized(glm::cross(p1 - bottom, p0 - bottom));
        const Vec3 n2 = glm::dot(down, p0) < 0 ? -down : down;
        if (glm::dot(glm::cross(p0 - bottom, p1 - bottom), n2) > 0) m.AddTriangle({bottom, n2}, {p0, n2}, {p1, n2});
        else m.AddTriangle({bottom, n2}, {p1, n2}, {p0, n2});
    }
    return m;
}

}  // namespace

const Mesh& PrimitiveMesh(MeshShape shape, MeshDetail detail) {
    using Set = std::array<Mesh, kMeshShapeCount>;
    auto build = [](const Tess& t) {
        Set set{MakeBox(), MakeSphere(t), MakeCapsule(t), MakeCylinder(t), MakeCone(t), MakePlane(), MakeCrystal()};
        // The builders repeat vertices (a ring's seam, every point of a pole ring, the corners a
        // face's two triangles share); a software rasteriser shades every vertex of a crowd.
        for (Mesh& m : set) m.Weld(1e-5f);
        return set;
    };
    static const Set full = build(kFull);
    static const Set crowd = build(kCrowd);
    static const Set speck = build(kSpeck);
    const auto i = static_cast<size_t>(shape);
    const Set& set = detail == MeshDetail::Speck ? speck : detail == MeshDetail::Crowd ? crowd : full;
    return set[i < set.size() ? i : 0];
}

}  // namespace qm
