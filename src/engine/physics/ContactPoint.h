#pragma once
#include "engine/core/Math.h"

namespace qm {

class Collider;

// One point of a solid contact, seen from the object that receives the hook.
struct ContactPoint {
    Vec3 point{0.f};      // halfway between the two surfaces
    Vec3 normal{0.f};     // unit, from the other collider toward this one
    float separation = 0.f;  // negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

}  // namespace qm
