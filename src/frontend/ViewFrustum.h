#pragma once
// The six planes of a view-projection's clip volume in world space, for skipping what cannot
// appear on screen. Planes point inwards and are normalised, so a signed distance is in units.
// Given the viewport's height it also tells how many pixels a length at a point spans, for
// choosing a mesh's detail by its size on screen.
#include <algorithm>
#include <array>

#include "engine/core/Math.h"

namespace qm {

class ViewFrustum {
public:
    // `viewProjection` is a perspective projection times a rigid view, as cameras make.
    explicit ViewFrustum(const Mat4& viewProjection, int viewportHeight = 0);
    // False only when the sphere lies wholly outside one plane (so nothing of it can be drawn).
    bool MayShow(const Vec3& centre, float radius) const {
        for (const Vec4& p : planes_)
            if (p.x * centre.x + p.y * centre.y + p.z * centre.z + p.w < -radius) return false;
        return true;
    }
    // Pixels covered by `length` units facing the camera at `at` (0 without a viewport height).
    float PixelsAcross(const Vec3& at, float length) const {
        const float depth = depthRow_.x * at.x + depthRow_.y * at.y + depthRow_.z * at.z + depthRow_.w;
        return length * pixelsPerUnit_ / std::max(depth, 1e-3f);
    }

private:
    std::array<Vec4, 6> planes_;
    Vec4 depthRow_{0.f};       // gives the eye's distance along the view axis
    float pixelsPerUnit_ = 0;  // at a distance of one unit
};

}  // namespace qm
