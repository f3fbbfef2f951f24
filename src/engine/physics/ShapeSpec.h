#pragma once
// The world-space size of a collider's shape, compared each step so a change of size or scale
// rebuilds the Bullet shape.
#include "engine/core/Math.h"

namespace qm {

struct ShapeSpec {
    enum Kind { Sphere, Box, Capsule };
    Kind kind = Sphere;
    Vec3 size{0.f};  // sphere: x radius; box: half extents; capsule: x radius, y half height of the core
    int axis = 1;    // capsule axis: 0 x, 1 y, 2 z
    bool operator==(const ShapeSpec&) const = default;
};

}  // namespace qm
