/*
 * Plain data for one ray hit; its collider starts out null.
 */
#pragma once
#include "engine/core/Math.h"

namespace qm {

class Collider;

struct RaycastHit {
    Vec3 point{0.f};
    Vec3 normal{0.f};
    float distance = 0.f;
    Collider* collider = nullptr;
};

}  // namespace qm
