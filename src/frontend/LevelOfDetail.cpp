#include "frontend/LevelOfDetail.h"

#include <algorithm>

#include "frontend/ViewFrustum.h"

namespace qm {

// Each coarser tessellation's facets lie within a small share of a shape's extent of the finer
// one's: the crowd's six sides and 45-degree bands within 0.07 of the full twelve sides and
// 22.5-degree bands, the speck's single band per capsule end within 0.055 of the crowd's two.
// Below the thresholds an outline moves by under a pixel and per-vertex shading hardly changes,
// so the battle looks the same while the software rasteriser, which bins every triangle on the
// main thread, is spared most of the shots' and the arms' triangles (a sixth of a 300-monster
// battle's). The speck threshold stays under the bodies' trunks: a flattened capsule's top is
// lit from its middle band, and without it the shading of the torsos would change.
float LevelOfDetail::Extent(MeshShape shape, const Mat4& model) {
    const bool tall = shape == MeshShape::Capsule || shape == MeshShape::Cylinder || shape == MeshShape::Crystal;
    const float height = shape == MeshShape::Plane ? 0.f : tall ? 2.f : 1.f;
    return std::max({glm::length(Vec3(model[0])), height * glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
}

MeshDetail LevelOfDetail::For(MeshShape shape, const Mat4& model, const ViewFrustum& view, MeshDetail finest) {
    const float pixels = view.PixelsAcross(Vec3(model[3]), Extent(shape, model));
    if (pixels < kCrowdDetailPixels) return MeshDetail::Speck;
    if (pixels < kFullDetailPixels || finest != MeshDetail::Full) return MeshDetail::Crowd;
    return MeshDetail::Full;
}

}  // namespace qm
