#include "frontend/ViewFrustum.h"

namespace qm {

ViewFrustum::ViewFrustum(const Mat4& m) {
    // A clip-space point is inside when -w <= x, y, z <= w; each bound is a row of the matrix
    // added to or taken from its last row (glm is column-major: m[column][row]).
    const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    for (int axis = 0; axis < 3; ++axis) {
        const Vec4 row(m[0][axis], m[1][axis], m[2][axis], m[3][axis]);
        planes_[static_cast<size_t>(2 * axis)] = row3 + row;
        planes_[static_cast<size_t>(2 * axis + 1)] = row3 - row;
    }
    for (Vec4& p : planes_) p /= glm::length(Vec3(p));
}

}  // namespace qm
