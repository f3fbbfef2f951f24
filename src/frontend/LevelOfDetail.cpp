#include "frontend/LevelOfDetail.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "frontend/ViewFrustum.h"

namespace qm {
namespace {

// A facet spanning `step` radians of a circle of radius `r`, stretched by an axis scale of `a`
// along the radius and `b` across it at the facet's middle (angle `mid` from the `a` axis to
// the facet's tangent): the chord's farthest distance from the stretched arc. A stretch keeps
// the arc's farthest point the one whose tangent runs with the chord, so the circle's sagitta
// r (1 - cos(step / 2)) becomes it times the area's stretch over the tangent's.
float Sagitta(float r, float step, float a, float b, float mid) {
    const float tangent = std::hypot(a * std::cos(mid), b * std::sin(mid));
    return tangent > 0.f ? r * (1.f - std::cos(step * 0.5f)) * a * b / tangent : 0.f;
}

constexpr float kDeg = glm::pi<float>() / 180.f;

// The crowd's and the speck's rings have six sides with corners at 0, 60, ... degrees from +z
// towards +x (MeshShape), so their sides' middles lie at 30 and 90 degrees (and their mirrors).
float RingError(float sx, float sz) {
    return std::max(Sagitta(0.5f, 60.f * kDeg, sx, sz, 30.f * kDeg), Sagitta(0.5f, 60.f * kDeg, sx, sz, 90.f * kDeg));
}

// Bands of `step` degrees from pole to equator on a profile stretched by `radial` outwards and
// `sy` upwards; the widest radial stretch is the worst, so the profile takes it.
float ProfileError(float step, float radial, float sy) {
    float worst = 0.f;
    for (float mid = step * 0.5f; mid < 90.f; mid += step)
        worst = std::max(worst, Sagitta(0.5f, step * kDeg, radial, sy, mid * kDeg));
    return worst;
}

}  // namespace

// The error is the coarse facets' distance from the true surface, which also bounds how far
// they stand from the full tessellation's. Under a pixel, an outline moves by a pixel at most
// in places and per-vertex shading hardly changes, so the battle looks the same while the
// software rasteriser, which sets up and bins every triangle on the main thread, is spared
// the shots' and the small parts' triangles (a third of a 300-monster battle's). Thin shots
// (an arrow is a capsule pressed to a tenth of its length) err little however long they are.
// The bodies' trunks keep their capsule bands: pressed flat, their tops would err by more.
float LevelOfDetail::FacetError(MeshShape shape, MeshDetail detail, const Mat4& model) {
    const float sx = glm::length(Vec3(model[0])), sy = glm::length(Vec3(model[1])), sz = glm::length(Vec3(model[2]));
    const float radial = std::max(sx, sz);
    switch (shape) {
        case MeshShape::Sphere:
            return detail == MeshDetail::Full ? 0.f : std::max(RingError(sx, sz), ProfileError(45.f, radial, sy));
        case MeshShape::Capsule:
            if (detail == MeshDetail::Full) return 0.f;
            return std::max(RingError(sx, sz), ProfileError(detail == MeshDetail::Speck ? 90.f : 45.f, radial, sy));
        case MeshShape::Cylinder:
        case MeshShape::Cone: return detail == MeshDetail::Full ? 0.f : RingError(sx, sz);
        case MeshShape::Box:
        case MeshShape::Plane:
        case MeshShape::Crystal: return 0.f;
    }
    return 0.f;
}

MeshDetail LevelOfDetail::For(MeshShape shape, const Mat4& model, const ViewFrustum& view, MeshDetail finest) {
    // Shapes drawn alike at every detail keep the finest, so scenery stays in its draw order.
    if (FacetError(shape, MeshDetail::Speck, model) <= 0.f) return finest;
    const float pixelsPerUnit = view.PixelsAcross(Vec3(model[3]), 1.f);
    if (finest == MeshDetail::Full && FacetError(shape, MeshDetail::Crowd, model) * pixelsPerUnit >= kMaxFacetErrorPixels)
        return MeshDetail::Full;
    if (FacetError(shape, MeshDetail::Speck, model) * pixelsPerUnit >= kMaxFacetErrorPixels) return MeshDetail::Crowd;
    return MeshDetail::Speck;
}

}  // namespace qm
