#pragma once
// The six planes of a view-projection's clip volume in world space, for skipping what cannot
// appear on screen. Planes point inwards and are normalised, so a signed distance is in units.
#include <array>

#include "engine/core/Math.h"

namespace qm {

class ViewFrustum {
public:
    explicit ViewFrustum(const Mat4& viewProjection);
    // False only when the sphere lies wholly outside one plane (so nothing of it can be drawn).
    bool MayShow(const Vec3& centre, float radius) const {
        for (const Vec4& p : planes_)
            if (p.x * centre.x + p.y * centre.y + p.z * centre.z + p.w < -radius) return false;
        return true;
    }

private:
    std::array<Vec4, 6> planes_;
};

}  // namespace qm
