#pragma once
// Chooses the tessellation a round shape is drawn with from how far, on screen, a coarser one's
// facets would stand off the true surface: up close everything keeps its detail, and a shape a
// few pixels across is drawn with fewer triangles where the two look the same.
#include "engine/core/Math.h"
#include "engine/render/MeshShape.h"

namespace qm {

class ViewFrustum;

class LevelOfDetail {
public:
    // A coarser tessellation is taken while its facets stand off the surface by less than this.
    static constexpr float kMaxFacetErrorPixels = 1.f;

    // How far, in units, the facets of `shape` at `detail` drawn with `model` stand off the true
    // surface at most (0 for shapes every detail draws alike). `model` must not shear.
    static float FacetError(MeshShape shape, MeshDetail detail, const Mat4& model);
    // The detail for `shape` drawn with `model` in `view`, never finer than `finest`.
    static MeshDetail For(MeshShape shape, const Mat4& model, const ViewFrustum& view, MeshDetail finest);
};

}  // namespace qm
