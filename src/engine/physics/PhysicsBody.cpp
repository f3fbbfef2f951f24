/*
 * Ties the body component to the physics service and checks the vectors logic sets on it. Enabling
 * registers the body, disabling unregisters it but keeps its record, and destroying releases that
 * record for reuse. Velocities wait here behind a dirty flag until the service syncs the body,
 * while moves go straight to the transform, whose version tells the service.
 */
#include "engine/physics/PhysicsBody.h"

#include <cmath>
#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"

namespace qm {

QM_REGISTER_COMPONENT(PhysicsBody);

void PhysicsBody::visit(FieldVisitor& v) {
    v.Field("mass", mass);
    v.Field("isKinematic", isKinematic);
    v.Field("useGravity", useGravity);
    v.Field("drag", drag);
    v.Field("angularDrag", angularDrag);
    v.Field("freezeRotationX", freezeRotationX);
    v.Field("freezeRotationY", freezeRotationY);
    v.Field("freezeRotationZ", freezeRotationZ);
}

void PhysicsBody::OnEnable() { World::Current().GetSystem<PhysicsWorld>().Register(*this); }

void PhysicsBody::OnDisable() {
    // With no service in the world there is nothing to leave, so a null result is skipped.
    if (auto* p = World::Current().FindSystem<PhysicsWorld>()) p->Unregister(*this);
}

void PhysicsBody::OnDestroy() {
    if (auto* p = World::Current().FindSystem<PhysicsWorld>()) p->Release(*this);
}

bool PhysicsBody::Accept(const Vec3& v, const char* what) const {
    if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return true;
    Log::Error(std::string("PhysicsBody on '") + gameObject().name + "': ignoring a non-finite " + what);
    return false;
}

void PhysicsBody::SetVelocity(const Vec3& v) {
    if (!Accept(v, "velocity")) return;
    velocity_ = v;
    // Until a sync clears the flag, PullVelocity won't overwrite this value with Bullet's.
    velocityDirty_ = true;
}

void PhysicsBody::SetAngularVelocity(const Vec3& w) {
    if (!Accept(w, "angular velocity")) return;
    angularVelocity_ = w;
    // One flag covers both velocities: the sync hands Bullet the linear one as well.
    velocityDirty_ = true;
}

Vec3 PhysicsBody::position() const { return transform().position(); }

void PhysicsBody::MovePosition(const Vec3& p) {
    if (Accept(p, "position")) transform().SetPosition(p);
}

void PhysicsBody::MoveRotation(const Quat& q) { transform().SetRotation(q); }

}  // namespace qm
