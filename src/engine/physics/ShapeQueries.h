#pragma once
// Shape casts through the Bullet world for the physics service: the sweep of a fast trigger
// (every collider it touches on its way) and the collide-and-slide of a kinematic mover. Both
// follow the layer matrix through the moving object's own broadphase group and mask, and never
// meet colliders of the moving collider's own scene object. Bullet types stay in the .cpp.
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/PlanarSlide.h"
#include "engine/physics/SlideResult.h"

class btCollisionObject;
class btCollisionWorld;
class btTransform;
class btVector3;

namespace qm {

class Collider;
class LayeredBroadphase;

struct SweepHit {
    int collider;    // record index
    float fraction;  // 0..1 of the motion
};

class ShapeQueries {
public:
    ShapeQueries(btCollisionWorld& world, LayeredBroadphase& broadphase, const std::vector<Collider*>& colliders)
        : world_(world), broadphase_(broadphase), colliders_(colliders), planar_(colliders) {
        blockers_.reserve(PlanarSlide::kTypicalBlockers);
    }

    // Appends every collider the object's shape touches moving from `from` to `to`, unordered.
    void SweepAll(const btCollisionObject& self, const btTransform& from, const btTransform& to,
                  std::vector<SweepHit>& out) const;
    // Moves `self` by `motion` from where it stands: out of any static or kinematic solid it
    // overlaps, then along the solids in its way, turning along each contact plane up to
    // `maxSlides` times. Dynamic bodies and triggers are passed through. Leaves the new pose on
    // `self` and fills `result` (its motion included). An upright mover moving level among
    // upright shapes is solved in the plane (PlanarSlide); any other by Bullet's convex casts.
    void Slide(btCollisionObject& self, const Vec3& motion, int maxSlides, SlideResult& result);

private:
    // Pushes `self` out of the static or kinematic solids it overlaps.
    void Depenetrate(btCollisionObject& self, SlideResult& result) const;
    void Record(SlideResult& result, const btVector3& normal, const btCollisionObject& other) const;
    // The blockers whose bounds come within `reach` of the object's own.
    void GatherBlockers(const btCollisionObject& self, float reach);

    btCollisionWorld& world_;
    LayeredBroadphase& broadphase_;  // the world's, told which trees each query needs
    const std::vector<Collider*>& colliders_;
    PlanarSlide planar_;
    std::vector<const btCollisionObject*> blockers_;
};

}  // namespace qm
