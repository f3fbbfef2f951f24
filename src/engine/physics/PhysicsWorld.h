#pragma once
// The physics service: Bullet's dynamics world behind the engine's colliders and bodies. Steps in
// the fixed step (order 200, after the components' physics ticks):
//   1. bodies and colliders follow transforms changed by logic (teleports, sizes, layers)
//   2. one Bullet step of exactly the engine's fixed step
//   3. dynamic bodies are written back to their transforms; triggers follow them
//   4. trigger overlaps are tested on the new poses; solid touches read from the step's contacts
//   5. enter/stay/exit and collision-enter hooks are delivered from the collected list
// Layer masks select colliders by their object's layer (bit `layer`).
#include <cstdint>
#include <limits>
#include <memory>

#include "engine/physics/RaycastHit.h"
#include "engine/scene/System.h"

namespace qm {

class Collider;
class PhysicsBody;

class PhysicsWorld : public System {
public:
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();
    static constexpr uint32_t kAllLayers = 0xffffffffu;
    // An unlimited ray ends this far out (Bullet needs a finite segment).
    static constexpr float kRayLimit = 100000.f;

    PhysicsWorld();
    ~PhysicsWorld() override;

    void FixedStep(float step) override;

    // The closest collider on `direction` from `origin` within maxDistance whose layer is in
    // layerMask. Triggers are skipped unless hitTriggers. Bad input logs an error and misses.
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kUnlimited,
                 uint32_t layerMask = kAllLayers, bool hitTriggers = false) const;

    Vec3 gravity() const;
    void SetGravity(const Vec3& g);
    int ColliderCount() const;       // colliders taking part now
    int TriggerOverlapCount() const; // trigger pairs overlapping after the last step

    // Called by the components' hooks.
    void Register(Collider& c);
    void Unregister(Collider& c);
    void Release(Collider& c);
    void Register(PhysicsBody& b);
    void Unregister(PhysicsBody& b);
    void Release(PhysicsBody& b);
    // The registered body on the collider's object, if any.
    PhysicsBody* BodyOf(const Collider& c) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qm
