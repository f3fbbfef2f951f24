#pragma once
// Chooses the tessellation a shape is drawn with from its size on screen: the largest extent of
// the shape in pixels at its centre. Up close everything keeps its detail; a shape a few pixels
// across is drawn with fewer triangles, where the two look the same.
#include "engine/core/Math.h"
#include "engine/render/MeshShape.h"

namespace qm {

class ViewFrustum;

class LevelOfDetail {
public:
    // Shapes smaller than these on screen drop to the crowd's and the speck's tessellation.
    static constexpr float kFullDetailPixels = 14.f;
    static constexpr float kCrowdDetailPixels = 12.f;

    // The largest extent, in units, of `shape` drawn with `model` (MeshShape gives unit sizes).
    static float Extent(MeshShape shape, const Mat4& model);
    // The detail for `shape` drawn with `model` in `view`, never finer than `finest`.
    static MeshDetail For(MeshShape shape, const Mat4& model, const ViewFrustum& view, MeshDetail finest);
};

}  // namespace qm
