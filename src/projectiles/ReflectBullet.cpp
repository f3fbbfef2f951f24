/*
 * Steers by the transform: each physics step sets the velocity from the current facing, so a
 * bounce only has to turn the object. A wall collision goes through GetBounceVec to Bounce, which
 * reflects the heading in lastFrameVelocity. Fire has to come first, as it sets that heading.
 */
#include "projectiles/ReflectBullet.h"

#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"

QM_REGISTER_COMPONENT(ReflectBullet);

void ReflectBullet::visit(qm::FieldVisitor& v) {
    DefaultBullet::visit(v);
    v.Field("_hitCount", _hitCount);
    v.Field("_maxBouneCount", _maxBouneCount);
}

void ReflectBullet::Fire(qm::Vec3 ignored) {
    DefaultBullet::Fire(ignored);
    if (!_rbody) return;
    _rbody->SetVelocity(transform().forward() * _bulletSpeed * kLaunchFactor);
    lastFrameVelocity = _rbody->velocity();
}

void ReflectBullet::PhysicsTick() {
    if (_rbody) _rbody->SetVelocity(transform().forward() * _bulletSpeed * kFlightFactor);
}

void ReflectBullet::OnCollisionEnter(const qm::Collision& collision) {
    const qm::GameObject* other = collision.gameObject();
    if (other && other->CompareTag("Wall")) GetBounceVec(collision);
}

void ReflectBullet::GetBounceVec(const qm::Collision& collision) {
    // Without a contact point there is no normal to reflect on, and the touch is not counted.
    if (collision.contactCount < 1) return;
    Bounce(collision.GetContact(0).normal);
    if (++_hitCount == _maxBouneCount) {
        _hitCount = 0;
        OnFinish();
    }
}

void ReflectBullet::Bounce(qm::Vec3 collisionNormal) {
    const qm::Vec3 v = lastFrameVelocity;
    // Needs a unit normal. With v = (3, 0, 4) and normal (-1, 0, 0) the dot product is -3, giving
    // (-3, 0, 4), normalised to (-0.6, 0, 0.8).
    const qm::Vec3 r = qm::Normalized(v - 2.f * glm::dot(v, collisionNormal) * collisionNormal);
    const qm::Vec3 level(r.x, 0.f, r.z);
    if (qm::SqrMagnitude(level) > 0.f) transform().SetLocalRotation(qm::LookRotation(level));
    // Reflecting the firing velocity again at every wall would turn a shot bouncing between two
    // parallel walls back into the wall it just left; the next bounce reflects this heading.
    lastFrameVelocity = qm::Normalized(level) * qm::Magnitude(v);
}
