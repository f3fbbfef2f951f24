/*
 * Turns component hooks into joining and leaving the crowd, and records path requests as a
 * destination plus flags; no path is planned in these functions.
 */
#include "engine/navigation/PathFollower.h"

#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/scene/World.h"

namespace qm {

QM_REGISTER_COMPONENT(PathFollower);

void PathFollower::visit(FieldVisitor& v) {
    v.Field("canMove", canMove);
    v.Field("maxSpeed", maxSpeed);
    v.Field("acceleration", acceleration);
    v.Field("radius", radius);
    v.Field("height", height);
    v.Field("endReachedDistance", endReachedDistance);
    v.Field("avoidance", avoidance);
    v.Enum("avoidanceQuality", avoidanceQuality, {"Low", "Medium", "High"});
    v.Field("updateRotation", updateRotation);
    v.Field("updatePosition", updatePosition);
}

void PathFollower::OnEnable() { World::Current().GetSystem<NavigationWorld>().Register(*this); }

void PathFollower::OnDisable() {
    if (auto* n = World::Current().FindSystem<NavigationWorld>()) n->Unregister(*this);
}

void PathFollower::OnDestroy() {
    if (auto* n = World::Current().FindSystem<NavigationWorld>()) n->Release(*this);
}

void PathFollower::SetDestination(const Vec3& p) {
    // One NaN or infinite component refuses the whole point, and the earlier destination stays in
    // force.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
        Log::Error("PathFollower on '" + gameObject().name + "': ignoring a non-finite destination");
        return;
    }
    // Without the hasDestination_ test a first destination of (0, 0, 0) would be dropped, since
    // destination_ starts out equal to it.
    if (hasDestination_ && p == destination_) return;
    destination_ = p;
    hasDestination_ = true;
    destinationDirty_ = true;
}

// Assigning hasDestination_ instead of true keeps a call without a destination from leaving a
// request behind.
void PathFollower::Repath() { repath_ = hasDestination_; }

}  // namespace qm
