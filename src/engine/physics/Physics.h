#pragma once
// Physics queries for the logic, on the current world's physics service.
#include "engine/physics/PhysicsWorld.h"

namespace qm {

class Physics {
public:
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance = PhysicsWorld::kUnlimited, uint32_t layerMask = PhysicsWorld::kAllLayers,
                        bool hitTriggers = false);
    static SlideResult MoveAndSlide(PhysicsBody& body, const Vec3& velocity, float dt, int maxSlides = 4);
    static uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
};

}  // namespace qm
