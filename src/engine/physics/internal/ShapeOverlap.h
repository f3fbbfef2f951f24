#pragma once
// Whether two convex shapes overlap, for triggers, which need a yes or a no and never the depth
// Bullet's contact algorithm works out (with EPA, the costly part, whenever the shapes' cores
// meet). Round shapes (spheres and capsules: a point or a segment grown by a radius) are a
// distance between their cores; other convex pairs ask Bullet's GJK for the distance of the cores
// (margins off), which overlap within the two margins. Internal to this folder: included by its
// .cpp files only.
#include <btBulletCollisionCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>

namespace qm {

// The squared distance between segments p1-q1 and p2-q2 (either may be a point).
inline btScalar SegmentDistance2(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2) {
    constexpr btScalar kEps = btScalar(1e-12);
    const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    btScalar s = 0, t = 0;
    if (a <= kEps && e <= kEps) return r.length2();
    if (a <= kEps) {
        t = std::clamp<btScalar>(f / e, 0, 1);
    } else {
        const btScalar c = d1.dot(r);
        if (e <= kEps) {
            s = std::clamp<btScalar>(-c / a, 0, 1);
        } else {
            const btScalar b = d1.dot(d2), denom = a * e - b * b;
            s = denom > 0 ? std::clamp<btScalar>((b * f - c * e) / denom, 0, 1) : 0;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp<btScalar>(-c / a, 0, 1);
            } else if (t > 1) {
                t = 1;
                s = std::clamp<btScalar>((b - c) / a, 0, 1);
            }
        }
    }
    return (p1 + d1 * s - (p2 + d2 * t)).length2();
}

// A round shape's core segment in world space and its radius; false for other shapes.
inline bool RoundCore(const btCollisionObject& o, btVector3& from, btVector3& to, btScalar& radius) {
    const btCollisionShape* shape = o.getCollisionShape();
    const btTransform& pose = o.getWorldTransform();
    if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        from = to = pose.getOrigin();
        radius = static_cast<const btSphereShape*>(shape)->getRadius();
        return true;
    }
    if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        const auto* capsule = static_cast<const btCapsuleShape*>(shape);
        const btVector3 half = pose.getBasis().getColumn(capsule->getUpAxis()) * capsule->getHalfHeight();
        from = pose.getOrigin() - half;
        to = pose.getOrigin() + half;
        radius = capsule->getRadius();
        return true;
    }
    return false;
}

// Whether two round shapes overlap (closer than touching); false in `known` when either is not round.
inline bool RoundOverlap(const btCollisionObject& a, const btCollisionObject& b, bool& known) {
    btVector3 a0, a1, b0, b1;
    btScalar ra, rb;
    known = RoundCore(a, a0, a1, ra) && RoundCore(b, b0, b1, rb);
    return known && SegmentDistance2(a0, a1, b0, b1) < (ra + rb) * (ra + rb);
}

// Any two convex shapes; false in `known` when either is not convex or GJK gives no answer.
inline bool CoreOverlap(const btCollisionObject& a, const btCollisionObject& b, bool& known) {
    known = a.getCollisionShape()->isConvex() && b.getCollisionShape()->isConvex();
    if (!known) return false;
    const auto* sa = static_cast<const btConvexShape*>(a.getCollisionShape());
    const auto* sb = static_cast<const btConvexShape*>(b.getCollisionShape());
    const btTransform& ta = a.getWorldTransform();
    const btTransform& tb = b.getWorldTransform();
    btGjkEpaSolver2::sResults r;
    if (btGjkEpaSolver2::Distance(sa, ta, sb, tb, tb.getOrigin() - ta.getOrigin(), r))
        return r.distance < sa->getMarginNonVirtual() + sb->getMarginNonVirtual();
    known = r.status == btGjkEpaSolver2::sResults::Penetrating;
    return known;
}

}  // namespace qm
