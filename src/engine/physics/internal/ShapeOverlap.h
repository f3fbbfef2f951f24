#pragma once
// Whether two convex shapes overlap, for triggers, which need a yes or a no and never the depth
// Bullet's contact algorithm works out (with EPA, the costly part, whenever the shapes' cores
// meet). Round shapes (spheres and capsules: a point or a segment grown by a radius) are a
// distance between their cores, against each other and against boxes (a unit's capsule and a
// weapon's box); two boxes are clear by separating axes unless they nearly touch; other convex
// pairs ask Bullet's GJK for the distance of the cores (margins off), which overlap within the
// two margins. Internal to this folder: included by its .cpp files only.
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

// The squared distance from segment a-b (or a point) to the box of half extents `half` centred
// at the origin, exactly: the squared distance to the box along the segment is convex and
// quadratic between the points where the segment crosses a face plane, so each piece's lowest
// point is found in closed form.
inline btScalar SegmentBoxDistance2(const btVector3& a, const btVector3& b, const btVector3& half) {
    const btVector3 d = b - a;
    auto at = [&](btScalar t) {
        btScalar sum = 0;
        for (int i = 0; i < 3; ++i) {
            const btScalar out = btFabs(a[i] + d[i] * t) - half[i];
            if (out > 0) sum += out * out;
        }
        return sum;
    };
    btScalar cuts[8];
    int n = 0;
    cuts[n++] = 0;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) continue;
        for (const btScalar face : {-half[i], half[i]}) {
            const btScalar t = (face - a[i]) / d[i];
            if (!(t > 0 && t < 1)) continue;
            int k = n++;  // kept in order as they come
            for (; k > 0 && cuts[k - 1] > t; --k) cuts[k] = cuts[k - 1];
            cuts[k] = t;
        }
    }
    cuts[n++] = 1;
    btScalar best = std::min(at(0), at(1));
    for (int k = 0; k + 1 < n; ++k) {
        const btScalar t0 = cuts[k], t1 = cuts[k + 1];
        if (!(t1 > t0)) continue;
        const btScalar mid = btScalar(0.5) * (t0 + t1);
        btScalar num = 0, den = 0;
        bool outside = false;
        for (int i = 0; i < 3; ++i) {
            const btScalar x = a[i] + d[i] * mid;
            if (!(x > half[i] || x < -half[i])) continue;
            const btScalar face = x > half[i] ? half[i] : -half[i];
            outside = true;
            num -= d[i] * (a[i] - face);
            den += d[i] * d[i];
        }
        if (!outside) return 0;  // inside the box along this piece
        // Outside along axes the segment runs across or beside: the lowest point of the piece.
        best = std::min(best, at(den > 0 ? std::clamp(num / den, t0, t1) : t0));
    }
    return best;
}

// A round shape against a box, in closed form where the answer is clear: the cores' distance
// against the two margins (the box's core is its size less its margin, rounded by the margin).
// Within a hair of touching (0.1 % of the distances, ten times GJK's own tolerance) `known` is
// false and GJK decides, as for any convex pair, so the answer is the one GJK would give.
inline bool RoundBoxOverlap(const btCollisionObject& a, const btCollisionObject& b, bool& known) {
    known = false;
    const btCollisionObject* round = &a;
    const btCollisionObject* box = &b;
    if (a.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) std::swap(round, box);
    if (box->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    btVector3 from, to;
    btScalar radius;
    if (!RoundCore(*round, from, to, radius)) return false;
    const auto* shape = static_cast<const btBoxShape*>(box->getCollisionShape());
    const btTransform& pose = box->getWorldTransform();
    const btScalar d2 = SegmentBoxDistance2(pose.invXform(from), pose.invXform(to), shape->getHalfExtentsWithoutMargin());
    const btScalar reach = radius + shape->getMarginNonVirtual();
    const btScalar d = btSqrt(d2);
    if (btFabs(d - reach) <= btScalar(1e-3) * (d + reach)) return false;
    known = true;
    return d < reach;
}

// Two boxes where the answer is clear: their cores meet (no axis of the 15 separates them), or an
// axis keeps them apart by more than the two margins (a gap along an axis is never more than
// the distance). In between, within the margins of touching, `known` is false and GJK decides.
inline bool BoxOverlap(const btCollisionObject& a, const btCollisionObject& b, bool& known) {
    known = false;
    if (a.getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE ||
        b.getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE)
        return false;
    const auto* sa = static_cast<const btBoxShape*>(a.getCollisionShape());
    const auto* sb = static_cast<const btBoxShape*>(b.getCollisionShape());
    const btVector3& ha = sa->getHalfExtentsWithoutMargin();
    const btVector3& hb = sb->getHalfExtentsWithoutMargin();
    const btMatrix3x3& ra = a.getWorldTransform().getBasis();
    const btMatrix3x3& rb = b.getWorldTransform().getBasis();
    const btVector3 between = b.getWorldTransform().getOrigin() - a.getWorldTransform().getOrigin();
    const btScalar reach = sa->getMarginNonVirtual() + sb->getMarginNonVirtual();
    btScalar widest = -BT_LARGE_FLOAT;  // the largest gap found along a unit axis
    auto gapAlong = [&](btVector3 axis) {
        const btScalar len2 = axis.length2();
        if (len2 < btScalar(1e-6)) return;  // edges near parallel: the face axes decide
        axis /= btSqrt(len2);  // any unit axis bounds the distance, even one a little off
        const btScalar spanA = btFabs(ra.getColumn(0).dot(axis)) * ha[0] + btFabs(ra.getColumn(1).dot(axis)) * ha[1] +
                               btFabs(ra.getColumn(2).dot(axis)) * ha[2];
        const btScalar spanB = btFabs(rb.getColumn(0).dot(axis)) * hb[0] + btFabs(rb.getColumn(1).dot(axis)) * hb[1] +
                               btFabs(rb.getColumn(2).dot(axis)) * hb[2];
        widest = std::max(widest, btFabs(between.dot(axis)) - spanA - spanB);
    };
    for (int i = 0; i < 3; ++i) {
        gapAlong(ra.getColumn(i));
        gapAlong(rb.getColumn(i));
        for (int j = 0; j < 3; ++j) gapAlong(ra.getColumn(i).cross(rb.getColumn(j)));
    }
    // Float slack on both sides: what is this close to either line is left to GJK.
    const btScalar slack = btScalar(1e-4) * (btScalar(1) + between.length());
    if (widest < -slack) {
        known = true;
        return true;
    }
    if (widest > reach + slack) {
        known = true;
        return false;
    }
    return false;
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
