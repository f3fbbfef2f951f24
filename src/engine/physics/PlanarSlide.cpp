/*
 * Moves an upright capsule or a sphere along level motion by treating it as a circle in the XZ
 * plane among circles and turned rectangles. Begin turns the blockers into outlines and returns
 * false when the flat picture would not match the solids; Slide relies on the radius and outlines
 * it leaves, so it must follow a Begin that returned true. Slide first pushes the circle out of
 * overlaps, then repeats a sweep, an advance and a projection onto the contact line. The mover's
 * height is never changed.
 */
#include "engine/physics/PlanarSlide.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"

namespace qm {
namespace {

// Each pass undoes one overlap, so a mover wedged between several blockers may need more than one.
constexpr int kDepenetrationPasses = 4;
constexpr float kPenetrationSlop = 0.001f;  // as the 3D sweep: resting against a wall is fine
// Compared with the cosine of the tilt, so it admits about a quarter of a degree; an upside-down
// shape fails as well.
constexpr float kUprightTolerance = 1e-5f;
// Heights closer than this count as level (a mover on the ground does not meet it).
constexpr float kHeightSlop = 1e-4f;

// From here on a Vec2's y holds world z.
Vec2 Flat(const btVector3& v) { return {v.x(), v.z()}; }

Vec2 Unit(const Vec2& v) {
    const float len = glm::length(v);
    return len > 0.f ? v / len : Vec2(0.f);
}

bool Upright(const btTransform& t) { return t.getBasis().getColumn(1).y() > 1.f - kUprightTolerance; }

// The circle sweep's entry time into radius `reach` around the origin, from `m` along `d`; a start
// already within reach counts at 0 when moving inward.
bool SweepCircle(const Vec2& m, const Vec2& d, float reach, float& t) {
    // The smaller root of |m + d·t|² = reach², with b as half the usual linear term. With m = (-3,
    // 0), d = (4, 0), reach 1: c = 8, b = -12, a = 16, disc = 16, so t = (12 - 4) / 16 = 0.5,
    // which is x = -1. Since b < 0 rules out a zero d, the division by a holds.
    const float c = glm::dot(m, m) - reach * reach;
    const float b = glm::dot(m, d);
    if (b >= 0.f) return false;  // moving away or along: no new contact
    if (c <= 0.f) {
        t = 0.f;
        return true;
    }
    const float a = glm::dot(d, d);
    const float disc = b * b - a * c;
    if (disc < 0.f) return false;
    t = (-b - std::sqrt(disc)) / a;
    return t <= 1.f;
}

// The closest point of the rectangle [-h, h] to p, and whether p is inside it.
Vec2 Closest(const Vec2& p, const Vec2& h) { return glm::clamp(p, -h, h); }

}  // namespace

// A false return can leave the list half filled. Blockers wholly above or below the mover are
// dropped, but a tilted or unsupported shape is refused before its height is looked at.
bool PlanarSlide::Begin(const btCollisionObject& self, const Vec3& motion, const btCollisionObject* const* blockers,
                        int count) {
    if (std::abs(motion.y) > 0.f) return false;
    const btTransform& pose = self.getWorldTransform();
    const btCollisionShape* shape = self.getCollisionShape();
    float core = 0.f;  // half height of the mover's straight middle
    if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        const auto* capsule = static_cast<const btCapsuleShape*>(shape);
        if (capsule->getUpAxis() != 1 || !Upright(pose)) return false;
        radius_ = capsule->getRadius();
        core = capsule->getHalfHeight();
    } else if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        radius_ = static_cast<const btSphereShape*>(shape)->getRadius();
    } else {
        return false;
    }
    const float y = pose.getOrigin().y();
    // A capsule at y = 1 with core 0.5 and radius 0.5 spans 0 to 2, its straight middle 0.5 to
    // 1.5. A floor box with its top at 0 is dropped; a step with its top at 0.3 would meet the
    // rounded end, so Begin returns false.
    const float bottom = y - core - radius_, top = y + core + radius_;
    outlines_.clear();
    for (int i = 0; i < count; ++i) {
        const btCollisionObject& o = *blockers[i];
        const btTransform& t = o.getWorldTransform();
        const btCollisionShape* s = o.getCollisionShape();
        // Starts as a circle with world axes; for circles half.x holds the radius and half.y is
        // not used.
        Outline out{&o, Flat(t.getOrigin()), {1, 0}, {0, 1}, {0, 0}, true};
        float low, high;  // the height range where the outline holds
        switch (s->getShapeType()) {
            case SPHERE_SHAPE_PROXYTYPE: {
                const float r = static_cast<const btSphereShape*>(s)->getRadius();
                out.half.x = r;
                // A sphere is as wide as its radius only at its centre height, so the range is one
                // point, while the overlap test below uses its full height.
                low = high = t.getOrigin().y();
                if (low - r >= top - kHeightSlop || high + r <= bottom + kHeightSlop) continue;
                break;
            }
            case CAPSULE_SHAPE_PROXYTYPE: {
                const auto* capsule = static_cast<const btCapsuleShape*>(s);
                if (capsule->getUpAxis() != 1 || !Upright(t)) return false;
                const float r = capsule->getRadius(), h = capsule->getHalfHeight();
                out.half.x = r;
                low = t.getOrigin().y() - h;
                high = t.getOrigin().y() + h;
                if (low - r >= top - kHeightSlop || high + r <= bottom + kHeightSlop) continue;
                break;
            }
            case CYLINDER_SHAPE_PROXYTYPE:
            case BOX_SHAPE_PROXYTYPE: {
                const bool box = s->getShapeType() == BOX_SHAPE_PROXYTYPE;
                if (!box && static_cast<const btCylinderShape*>(s)->getUpAxis() != 1) return false;
                if (!Upright(t)) return false;
                const btVector3 e = box ? static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin()
                                        : static_cast<const btCylinderShape*>(s)->getHalfExtentsWithMargin();
                low = t.getOrigin().y() - e.y();
                high = t.getOrigin().y() + e.y();
                if (low >= top - kHeightSlop || high <= bottom + kHeightSlop) continue;
                if (box) {
                    out.circle = false;
                    // A basis within the upright tolerance can still lean a little, which shortens
                    // its flat axes; they are brought back to unit length so that dot products
                    // give true distances.
                    out.axisX = Unit(Flat(t.getBasis().getColumn(0)));
                    out.axisZ = Unit(Flat(t.getBasis().getColumn(2)));
                    out.half = {e.x(), e.z()};
                } else {
                    out.half.x = e.x();
                }
                break;
            }
            default: return false;
        }
        // Only the mover's straight middle meets it like its outline; its rounded ends would not.
        if (high < y - core || low > y + core) return false;
        outlines_.push_back(out);
    }
    return true;
}

// Push-outs and slide contacts both count, and the last one recorded leaves its normal and
// collider. The blocker's user index must be its place in colliders_.
void PlanarSlide::Record(SlideResult& result, const Vec2& normal, const Outline& o) const {
    ++result.hitCount;
    result.normal = Vec3(normal.x, 0.f, normal.y);
    result.collider = colliders_[static_cast<size_t>(o.object->getUserIndex())];
}

void PlanarSlide::Depenetrate(Vec2& at, SlideResult& result) const {
    for (int pass = 0; pass < kDepenetrationPasses; ++pass) {
        float deepest = kPenetrationSlop;
        Vec2 normal(0.f);
        const Outline* blocker = nullptr;
        for (const Outline& o : outlines_) {
            const Vec2 m = at - o.center;
            float depth;
            Vec2 n;
            if (o.circle) {
                const float d = glm::length(m);
                depth = o.half.x + radius_ - d;
                // Coincident centres give no direction, so +X is picked.
                n = d > 1e-6f ? m / d : Vec2(1, 0);
            } else {
                const Vec2 local(glm::dot(m, o.axisX), glm::dot(m, o.axisZ));
                const Vec2 c = Closest(local, o.half);
                const Vec2 off = local - c;
                const float d = glm::length(off);
                Vec2 nl;
                if (d > 1e-6f) {
                    depth = radius_ - d;
                    nl = off / d;
                } else {  // the centre is inside: out by the nearest face
                    // With half (2, 1), local (1.5, 0.2) and radius 0.5, room is (0.5, 0.8): the
                    // way out is +X with depth 1.0, which puts the centre at 2.5, just touching
                    // the face.
                    const Vec2 room = o.half - glm::abs(local);
                    const bool alongX = room.x < room.y;
                    depth = radius_ + (alongX ? room.x : room.y);
                    nl = alongX ? Vec2(local.x < 0 ? -1.f : 1.f, 0) : Vec2(0, local.y < 0 ? -1.f : 1.f);
                }
                n = nl.x * o.axisX + nl.y * o.axisZ;
            }
            if (depth > deepest) deepest = depth, normal = n, blocker = &o;
        }
        if (!blocker) return;
        at += normal * (deepest + PhysicsWorld::kSkin);
        Record(result, normal, *blocker);
    }
}

// Finds the earliest contact as a fraction of motion; on a tie the earlier outline stays. Normals
// are gathered unnormalised and scaled once at the end.
PlanarSlide::Hit PlanarSlide::Sweep(const Vec2& from, const Vec2& motion) const {
    Hit best;
    for (const Outline& o : outlines_) {
        const Vec2 m = from - o.center;
        float t;
        Vec2 n;
        if (o.circle) {
            if (!SweepCircle(m, motion, o.half.x + radius_, t)) continue;
            n = m + motion * t;
        } else {
            const Vec2 p(glm::dot(m, o.axisX), glm::dot(m, o.axisZ));
            const Vec2 d(glm::dot(motion, o.axisX), glm::dot(motion, o.axisZ));
            const Vec2 c = Closest(p, o.half);
            Vec2 nl;
            if (glm::dot(p - c, p - c) <= radius_ * radius_) {
                // Touching at the start: a contact only when moving into it.
                nl = p - c;
                // The centre lies inside the rectangle, so the nearest face supplies the
                // direction.
                if (nl == Vec2(0.f)) {
                    const Vec2 room = o.half - glm::abs(p);
                    nl = room.x < room.y ? Vec2(p.x < 0 ? -1.f : 1.f, 0) : Vec2(0, p.y < 0 ? -1.f : 1.f);
                }
                // Moving away or along is let through, so a mover still overlapping after the
                // push-out can leave.
                if (glm::dot(nl, d) >= 0.f) continue;
                t = 0.f;
            } else {
                // Entry into the rectangle grown by the radius (slabs), then the rounded corner.
                float enter = -INFINITY, exit = INFINITY;
                // The axis whose slab is entered last, which is the face the path would hit.
                int axis = 0;
                bool miss = false;
                for (int k = 0; k < 2 && !miss; ++k) {
                    const float reach = o.half[k] + radius_;
                    // Nearly parallel to this slab: dividing would blow up, so the path is either
                    // within it throughout or misses.
                    if (std::abs(d[k]) < 1e-9f) {
                        miss = std::abs(p[k]) > reach;
                        continue;
                    }
                    // With half 1, radius 0.5, p = -3.5 and d = 4, the slab spans -1.5 to 1.5 and
                    // is crossed from t0 = 0.5 to t1 = 1.25.
                    float t0 = (-reach - p[k]) / d[k], t1 = (reach - p[k]) / d[k];
                    if (t0 > t1) std::swap(t0, t1);
                    if (t0 > enter) enter = t0, axis = k;
                    exit = std::min(exit, t1);
                }
                if (miss || enter > exit || enter > 1.f || exit < 0.f) continue;
                const Vec2 at = p + d * std::max(enter, 0.f);
                // Beyond the face's own span the grown rectangle has square corners where the true
                // outline is round. A negative enter means the start is already in such a corner,
                // so it takes the circle test too. A path that misses the corner circle misses the
                // box.
                if (enter >= 0.f && std::abs(at[1 - axis]) <= o.half[1 - axis]) {
                    nl = Vec2(0.f);
                    nl[axis] = at[axis] < 0 ? -1.f : 1.f;
                    t = enter;
                } else {
                    const Vec2 corner(at.x < 0 ? -o.half.x : o.half.x, at.y < 0 ? -o.half.y : o.half.y);
                    // Swept from p, not from the entry point, so t remains a fraction of the whole
                    // motion.
                    if (!SweepCircle(p - corner, d, radius_, t)) continue;
                    nl = p + d * t - corner;
                }
            }
            n = nl.x * o.axisX + nl.y * o.axisZ;
        }
        if (t < best.fraction) best = {t, n, &o};
    }
    if (best.outline) {
        const float len = glm::length(best.normal);
        // A contact too close to the centre to give a direction is taken as facing the motion.
        best.normal = len > 1e-9f ? best.normal / len : -Unit(motion);
    }
    return best;
}

bool PlanarSlide::Slide(btCollisionObject& self, const Vec3& motion, int maxSlides, float reach, SlideResult& result) {
    btTransform pose = self.getWorldTransform();
    const Vec2 start = Flat(pose.getOrigin());
    Vec2 at = start;
    Depenetrate(at, result);
    // A push-out longer than reach skips the slides; the pushed pose is still written and false
    // returned.
    const bool within = glm::length(at - start) <= reach;
    Vec2 remaining(motion.x, motion.z);
    Vec2 firstNormal(0.f);
    int slides = 0;
    for (int i = 0; within && i < maxSlides; ++i) {
        const float length = glm::length(remaining);
        if (length < 1e-5f) break;
        const Hit hit = Sweep(at, remaining);
        if (!hit.outline) {
            at += remaining;
            break;
        }
        // As the 3D sweep: a skin short of the contact, then the rest along its line; in a
        // corner, along neither line back into the first (in the plane that is a stop).
        const float f = std::max(hit.fraction - PhysicsWorld::kSkin / length, 0.f);
        // With length 2 and a hit at 0.5, f is 0.5 - 0.01 / 2 = 0.495, a move of 0.99. The clamp
        // at 0 keeps a mover already within the skin from stepping backwards.
        at += remaining * f;
        remaining *= 1.f - f;
        // Takes out the part pointing into the contact; head-on, nothing is left and the next
        // round ends the loop.
        remaining -= hit.normal * glm::dot(remaining, hit.normal);
        if (slides > 0 && glm::dot(remaining, firstNormal) < 0.f) remaining = Vec2(0.f);
        if (slides == 0) firstNormal = hit.normal;
        ++slides;
        Record(result, hit.normal, *hit.outline);
    }
    pose.getOrigin().setX(at.x);
    pose.getOrigin().setZ(at.y);
    self.setWorldTransform(pose);
    // Measured from before the push-out, so it includes that shift.
    result.motion = Vec3(at.x - start.x, 0.f, at.y - start.y);
    return within;
}

}  // namespace qm
