#pragma once
// What a collide-and-slide move did: how far the mover went and what stopped or turned it.
#include "engine/core/Math.h"

namespace qm {

class Collider;

struct SlideResult {
    Vec3 motion{0.f};             // where the mover went, pushes out of solids included
    int hitCount = 0;             // pushes out of solids it met (0: the way was clear)
    Vec3 normal{0.f};             // the last contact's normal, toward the mover
    Collider* collider = nullptr; // the last contact's collider
};

}  // namespace qm
