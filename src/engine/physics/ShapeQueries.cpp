/*
 * Casts a collider's convex shape through the Bullet world, either to list what a motion touches
 * or to move a blocked mover. Slide gathers nearby blockers and offers them to the planar solver;
 * if that declines, it pushes the mover out of overlaps, then sweeps and turns in 3D. The queries
 * share one filter, and a hit is traced to its collider through the Bullet object's user index, so
 * those indices must match the collider list.
 */
#include "engine/physics/ShapeQueries.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/internal/LayeredBroadphase.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace qm {
namespace {

constexpr int kDepenetrationPasses = 4;
// Overlaps shallower than this are contact, not penetration: resting against a wall is fine.
constexpr float kPenetrationSlop = 0.001f;
// Blockers are gathered this much beyond the motion, for the pushes out of overlaps.
constexpr float kPushReach = 0.5f;

// What a moving object may meet: both ways through the layer matrix (broadphase group and mask),
// another scene object, and for movers only static or kinematic solids.
struct MeetFilter {
    const btCollisionObject& self;
    const std::vector<Collider*>& colliders;
    bool blockersOnly;

    bool Pass(const btBroadphaseProxy* proxy) const {
        const btBroadphaseProxy* own = self.getBroadphaseHandle();
        if (!own || !(proxy->m_collisionFilterGroup & own->m_collisionFilterMask) ||
            !(own->m_collisionFilterGroup & proxy->m_collisionFilterMask))
            return false;
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const int i = o->getUserIndex();
        // A negative index has no entry in the collider list, and the cast to size_t below would
        // turn it into a huge one.
        if (o == &self || i < 0) return false;
        if (blockersOnly && (!o->hasContactResponse() || !o->isStaticOrKinematicObject())) return false;
        return &colliders[static_cast<size_t>(i)]->gameObject() !=
               &colliders[static_cast<size_t>(self.getUserIndex())]->gameObject();
    }
};

struct AllHits : btCollisionWorld::ConvexResultCallback {
    AllHits(const MeetFilter& f, std::vector<SweepHit>& o) : filter(f), out(o) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Pass(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        out.push_back({r.m_hitCollisionObject->getUserIndex(), static_cast<float>(r.m_hitFraction)});
        return m_closestHitFraction;  // stays 1: every hit on the way counts
    }
    const MeetFilter& filter;
    std::vector<SweepHit>& out;
};

struct FirstBlocker : btCollisionWorld::ClosestConvexResultCallback {
    // Slide reads only the fraction, normal and object of the hit, so the end points the base
    // class asks for can be zero.
    explicit FirstBlocker(const MeetFilter& f)
        : ClosestConvexResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Pass(proxy); }
    const MeetFilter& filter;
};

// The deepest penetration of the mover into a blocker, as a push out of it.
struct DeepestContact : btCollisionWorld::ContactResultCallback {
    explicit DeepestContact(const MeetFilter& f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Pass(proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        const float d = cp.getDistance();
        // Overlap gives a negative distance: from the starting -0.001, a contact at -0.0005 is
        // ignored, one at -0.02 is taken, and a later one at -0.01 does not replace it.
        if (d >= depth) return 0;
        depth = d;
        // Bullet's normal may come for either order of the pair: take the way into the mover's
        // middle, which for a penetrating convex mover is the way out of the other.
        const btVector3 point = 0.5f * (cp.getPositionWorldOnA() + cp.getPositionWorldOnB());
        const btVector3 inward = filter.self.getWorldTransform().getOrigin() - point;
        normal = cp.m_normalWorldOnB.dot(inward) >= 0 ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        blocker = w0->getCollisionObject() == &filter.self ? w1->getCollisionObject() : w0->getCollisionObject();
        return 0;
    }
    const MeetFilter& filter;
    float depth = -kPenetrationSlop;
    btVector3 normal{0, 0, 0};
    const btCollisionObject* blocker = nullptr;
};

struct GatherCallback : btBroadphaseAabbCallback {
    GatherCallback(const MeetFilter& f, std::vector<const btCollisionObject*>& o) : filter(f), out(o) {}
    bool process(const btBroadphaseProxy* proxy) override {
        if (filter.Pass(proxy)) out.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    const MeetFilter& filter;
    std::vector<const btCollisionObject*>& out;
};

// The layers an object's queries can meet (its broadphase mask).
uint32_t MaskOf(const btCollisionObject& self) {
    const btBroadphaseProxy* own = self.getBroadphaseHandle();
    // With no proxy the mask is 0, which leaves only the shared trees, and the filter then rejects
    // what they hold.
    return own ? static_cast<uint32_t>(own->m_collisionFilterMask) : 0u;
}

}  // namespace

void ShapeQueries::GatherBlockers(const btCollisionObject& self, float reach) {
    btVector3 low, high;
    self.getCollisionShape()->getAabb(self.getWorldTransform(), low, high);
    const btVector3 grow(reach, reach, reach);
    blockers_.clear();
    const MeetFilter filter{self, colliders_, true};
    GatherCallback cb(filter, blockers_);
    // The scope narrows the broadphase while it lives and restores the former layers and kinds
    // when it ends, so it must outlive the query.
    const LayeredBroadphase::Scope scope(broadphase_, MaskOf(self), LayeredBroadphase::kBlockers);
    // The box grows on every side, whatever the motion's direction: Slide with a motion of length
    // 0.2 gathers within 0.7 of the mover's bounds.
    world_.getBroadphase()->aabbTest(low - grow, high + grow, cb);
}

void ShapeQueries::SweepAll(const btCollisionObject& self, const btTransform& from, const btTransform& to,
                            std::vector<SweepHit>& out) const {
    const MeetFilter filter{self, colliders_, false};
    AllHits cb(filter, out);
    const LayeredBroadphase::Scope scope(broadphase_, MaskOf(self), LayeredBroadphase::kAllKinds);
    world_.convexSweepTest(static_cast<const btConvexShape*>(self.getCollisionShape()), from, to, cb);
}

void ShapeQueries::Depenetrate(btCollisionObject& self, SlideResult& result) const {
    const MeetFilter filter{self, colliders_, true};
    const LayeredBroadphase::Scope scope(broadphase_, MaskOf(self), LayeredBroadphase::kBlockers);
    for (int pass = 0; pass < kDepenetrationPasses; ++pass) {
        // Each pass needs a fresh callback: its depth only gets deeper, so a reused one would miss
        // the shallower overlaps left after a push.
        DeepestContact cb(filter);
        world_.contactTest(&self, cb);
        if (!cb.blocker) break;
        btTransform pose = self.getWorldTransform();
        // The depth is negative, so a contact at -0.03 moves the mover 0.03 plus the skin. The
        // next contactTest starts from this pose.
        pose.setOrigin(pose.getOrigin() + cb.normal * (-cb.depth + PhysicsWorld::kSkin));
        self.setWorldTransform(pose);
        Record(result, cb.normal, *cb.blocker);
    }
}

void ShapeQueries::Record(SlideResult& result, const btVector3& normal, const btCollisionObject& other) const {
    // Pushes and sweep contacts share this count, while normal and collider are overwritten and so
    // describe the latest.
    ++result.hitCount;
    result.normal = Qm(normal);
    result.collider = colliders_[static_cast<size_t>(other.getUserIndex())];
}

void ShapeQueries::Slide(btCollisionObject& self, const Vec3& motion, int maxSlides, SlideResult& result) {
    // Taken before any push, so the final motion includes them, even those the planar solver made
    // before handing over.
    const btVector3 start = self.getWorldTransform().getOrigin();
    GatherBlockers(self, glm::length(motion) + kPushReach);
    if (planar_.Begin(self, motion, blockers_.data(), static_cast<int>(blockers_.size())) &&
        planar_.Slide(self, motion, maxSlides, kPushReach, result))
        return;
    Depenetrate(self, result);
    const MeetFilter filter{self, colliders_, true};
    const LayeredBroadphase::Scope scope(broadphase_, MaskOf(self), LayeredBroadphase::kBlockers);
    const auto* shape = static_cast<const btConvexShape*>(self.getCollisionShape());
    btTransform pose = self.getWorldTransform();
    btVector3 remaining = Bt(motion);
    btVector3 firstNormal(0, 0, 0);
    int slides = 0;
    // When the slides run out, the mover stays at its last contact and the rest of the motion is
    // dropped.
    for (int i = 0; i < maxSlides; ++i) {
        const btScalar length = remaining.length();
        if (length < 1e-5f) break;
        btTransform to = pose;
        to.setOrigin(pose.getOrigin() + remaining);
        FirstBlocker cb(filter);
        world_.convexSweepTest(shape, pose, to, cb);
        if (!cb.hasHit()) {
            pose = to;
            break;
        }
        // Stop a skin short of the contact, then keep only the part of the rest along its plane.
        const btScalar f = std::max<btScalar>(cb.m_closestHitFraction - PhysicsWorld::kSkin / length, 0);
        pose.setOrigin(pose.getOrigin() + remaining * f);
        btVector3 n = cb.m_hitNormalWorld.safeNormalize();
        // The projection below is the same for either sign, but the corner test and the recorded
        // normal need one that faces against the motion.
        if (n.dot(remaining) > 0) n = -n;
        remaining *= 1 - f;
        // For example, (4, 0, -4) stopped at f = 0.25 leaves (3, 0, -3), and a wall with normal
        // (0, 0, 1) turns that into (3, 0, 0).
        remaining -= n * remaining.dot(n);
        // In a corner the second plane must not lead back into the first: follow their crease.
        if (slides > 0 && remaining.dot(firstNormal) < 0) {
            // Walls facing (1, 0, 0) and (0, 0, 1) cross to (0, -1, 0), so a level motion has
            // nothing left along the crease and stops. The cross product is not unit length, hence
            // the division by its square; nearly parallel normals give no usable line, and the
            // motion ends.
            const btVector3 crease = firstNormal.cross(n);
            const btScalar creaseLength = crease.length();
            remaining = creaseLength > 1e-4f ? crease * (remaining.dot(crease) / (creaseLength * creaseLength))
                                             : btVector3(0, 0, 0);
        }
        if (slides == 0) firstNormal = n;
        ++slides;
        Record(result, n, *cb.m_hitCollisionObject);
    }
    self.setWorldTransform(pose);
    result.motion = Qm(pose.getOrigin() - start);
}

}  // namespace qm
