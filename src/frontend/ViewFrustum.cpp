#include "frontend/ViewFrustum.h"

namespace qm {

ViewFrustum::ViewFrustum(const Mat4& m, int viewportHeight) {
    // A clip-space point is inside when -w <= x, y, z <= w; each bound is a row of the matrix
    // added to or taken from its last row (glm is column-major: m[column][row]).
    const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    for (int axis = 0; axis < 3; ++axis) {
        const Vec4 row(m[0][axis], m[1][axis], m[2][axis], m[3][axis]);
        planes_[static_cast<size_t>(2 * axis)] = row3 + row;
        planes_[static_cast<size_t>(2 * axis + 1)] = row3 - row;
    }
    for (Vec4& p : planes_) p /= glm::length(Vec3(p));
    // Clip w is the view depth, and clip y the view y times the projection's focal scale; the
    // view's rows are unit vectors, so the lengths of the two rows give that scale. Half the
    // viewport spans clip y from 0 to w.
    const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const float rowLength = glm::length(Vec3(row3));
    if (rowLength > 0.f) {
        depthRow_ = row3 / rowLength;
        pixelsPerUnit_ = 0.5f * static_cast<float>(viewportHeight) * glm::length(Vec3(row1)) / rowLength;
    }
}

}  // namespace qm
