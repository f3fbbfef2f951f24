#pragma once
// The world-space size of a collider's shape, compared each step so a change of size or scale
// resizes the Bullet shape (in place while kind and axis stay).
#include "engine/core/Math.h"

namespace qm {

struct ShapeSpec {
    enum Kind { Sphere, Box, Capsule, Cylinder };
    Kind kind = Sphere;
    // sphere: x radius; box: half extents; capsule: x radius, y half height of the core;
    // cylinder: x radius, y half height
    Vec3 size{0.f};
    int axis = 1;    // capsule axis: 0 x, 1 y, 2 z (a cylinder stands on y)
    bool operator==(const ShapeSpec&) const = default;
};

}  // namespace qm
