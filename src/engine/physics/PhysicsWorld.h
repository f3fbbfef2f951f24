#pragma once
// The physics service: Bullet's dynamics world behind the engine's colliders and bodies. Steps in
// the fixed step (order 200, after the components' physics ticks):
//   1. bodies and colliders take the fields, transforms (teleports, sizes), layers and layer
//      matrix changed by logic
//   2. one Bullet step of exactly the engine's fixed step
//   3. dynamic bodies are written back to their transforms; triggers follow them
//   4. trigger overlaps are tested on the new poses; a trigger that moved farther than its own
//      reach in the step is swept from its pose before the step to the new one as well, and
//      reports what it passed; solid touches are read from the step's contacts
//   5. enter/stay/exit and collision-enter hooks are delivered from the collected list, in order
//      of contact along each swept motion
// Pairs form only between layers that meet in the layer matrix. Ray casts ignore the matrix and
// select colliders by their own layer mask (bit `layer`).
#include <cstdint>
#include <limits>
#include <memory>

#include "engine/physics/LayerMatrix.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/SlideResult.h"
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
    // Boxes and cylinders round their edges by this much (Bullet's collision margin, inside the
    // given size); faces are exact.
    static constexpr float kBoxMargin = 0.01f;
    // The gap a mover keeps to what it slides along, so its next sweep starts outside.
    static constexpr float kSkin = 0.01f;

    PhysicsWorld();
    ~PhysicsWorld() override;

    void FixedStep(float step) override;

    // The closest collider on `direction` from `origin` within maxDistance whose layer is in
    // layerMask. Triggers are skipped unless hitTriggers. Bad input logs an error and misses.
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kUnlimited,
                 uint32_t layerMask = kAllLayers, bool hitTriggers = false) const;

    // Moves a kinematic body by velocity × dt now: out of any static or kinematic solid it
    // overlaps, then along what it meets (walls, obstacles, other movers; dynamic bodies and
    // triggers do not stop it), sliding along each contact plane up to maxSlides times (1..16).
    // It meets colliders where the last step (or this step's earlier moves) left them.
    // Follows the layer matrix; writes the transform at once, so later movers see it. A dynamic
    // or disabled body, or bad input, logs an error and stays. Allocates nothing once warm.
    SlideResult MoveAndSlide(PhysicsBody& body, const Vec3& velocity, float dt, int maxSlides = 4);

    // Which layers meet. Changes take effect at the next step: pairs the matrix now forbids end
    // (trigger pairs with an exit), pairs it allows form. SetLayersMeet with a layer outside
    // 0..31 logs an error and changes nothing.
    const LayerMatrix& layerMatrix() const;
    void SetLayerMatrix(const LayerMatrix& matrix);
    void SetLayersMeet(int a, int b, bool meet);

    // Heap allocations Bullet has made in this process (all its memory goes through a counter).
    static long long BulletAllocations();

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
