#pragma once
// One drawn copy of a mesh, as the lit shader reads it per instance.
#include "engine/core/Math.h"

namespace qm {

struct MeshInstance {
    Mat4 model{1.f};
    Vec4 color{1.f};
    Vec4 params{0.f};  // x: 1 for unlit
};

}  // namespace qm
