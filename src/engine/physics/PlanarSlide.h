#pragma once
// Collide-and-slide solved in the ground plane, for the common mover: an upright capsule or a
// sphere moving level among upright shapes (capsules, spheres, cylinders, boxes turned about y
// only). Where the other shape shares height with the mover's straight middle, their distance is
// the distance of their outlines in the plane (circles, rectangles), so the sweep is a circle
// against circles and rectangles: exact, and far cheaper than Bullet's convex casts. Shapes
// wholly above or below the mover cannot meet a level motion and are passed by. Anything else
// (a tilted mover or box, a motion with height, a low box that only the rounded foot would meet)
// is refused, and the caller sweeps in 3D. Bullet types stay in the .cpp.
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/SlideResult.h"

class btCollisionObject;

namespace qm {

class Collider;

class PlanarSlide {
public:
    explicit PlanarSlide(const std::vector<Collider*>& colliders) : colliders_(colliders) {
        outlines_.reserve(kTypicalBlockers);
    }
    // Blockers near one mover in a packed crowd, with room to spare: buffers start this big.
    static constexpr int kTypicalBlockers = 64;

    // Reads the outlines of the mover and of the blockers near it; false (nothing changed) when
    // any of them, or the motion, is not planar as described above.
    bool Begin(const btCollisionObject& self, const Vec3& motion, const btCollisionObject* const* blockers, int count);
    // Moves the mover read by Begin as ShapeQueries::Slide does: out of overlaps (up to four
    // pushes), then along the motion, turning along each contact up to maxSlides times. Leaves
    // the new pose on `self` and fills `result`. False when the pushes took it farther than
    // `reach` (beyond the blockers the caller gathered): it stands pushed out, pushes recorded,
    // and the caller sweeps the motion in 3D.
    bool Slide(btCollisionObject& self, const Vec3& motion, int maxSlides, float reach, SlideResult& result);

    struct Outline {
        const btCollisionObject* object;
        Vec2 center;
        Vec2 axisX, axisZ;  // a rectangle's unit axes in the plane
        Vec2 half;          // a rectangle's half extents; a circle's radius in x
        bool circle;
    };

private:
    struct Hit {
        float fraction = 2.f;
        Vec2 normal{0.f};
        const Outline* outline = nullptr;
    };
    void Depenetrate(Vec2& at, SlideResult& result) const;
    Hit Sweep(const Vec2& from, const Vec2& motion) const;
    void Record(SlideResult& result, const Vec2& normal, const Outline& o) const;

    const std::vector<Collider*>& colliders_;
    std::vector<Outline> outlines_;
    float radius_ = 0.f;
};

}  // namespace qm
