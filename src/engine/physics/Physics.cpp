/*
 * Forwards physics queries to the current world's PhysicsWorld, keeping no state of its own.
 */
#include "engine/physics/Physics.h"

#include "engine/scene/World.h"

namespace qm {

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, bool hitTriggers) {
    // On false, `hit` keeps whatever it held before.
    return World::Current().GetSystem<PhysicsWorld>().Raycast(origin, direction, hit, maxDistance, layerMask,
                                                              hitTriggers);
}

SlideResult Physics::MoveAndSlide(PhysicsBody& body, const Vec3& velocity, float dt, int maxSlides) {
    // Needs an enabled kinematic body; for others the service logs an error and returns no motion.
    return World::Current().GetSystem<PhysicsWorld>().MoveAndSlide(body, velocity, dt, maxSlides);
}

}  // namespace qm
