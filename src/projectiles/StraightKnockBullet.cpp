/*
 * Flies straight and finishes on a Player actor, a wall or an obstacle, dealing no contact hit of
 * its own. Init comes before Fire, which needs the speed and body set there.
 */
#include "projectiles/StraightKnockBullet.h"

#include "actors/Actor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"

QM_REGISTER_COMPONENT(StraightKnockBullet);

void StraightKnockBullet::visit(qm::FieldVisitor& v) {
    DefaultBullet::visit(v);
    v.Field("_knockDist", _knockDist);
}

void StraightKnockBullet::Init(AllianceType /*allianceType*/, Actor* target, float attackPower, float bulletSpeed,
                               float duration, float splashRange, float knockbackDistance) {
    // The passed alliance is ignored: the side and shooter already on the object are fed back, so
    // both keep their earlier values.
    DefaultBullet::Init(_allianceType, target, attackPower, bulletSpeed, _myActor.Get(), duration, splashRange, nullptr);
    _knockDist = knockbackDistance;
}

void StraightKnockBullet::SetActor(const qm::GameObject& myPos) {
    const qm::Vec3 p = myPos.transform().position();
    _myPos = qm::Vec3(p.x, 0.f, p.z);
}

void StraightKnockBullet::OnTriggerEnter(qm::Collider& other) {
    const qm::GameObject& o = other.gameObject();
    const Actor* actor = o.GetComponent<Actor>();
    // Compares with Player itself, so the shot's own side plays no part.
    if ((actor && actor->_allianceType == AllianceType::Player) || o.CompareTag("Wall") || o.CompareTag("Obstacle"))
        OnFinish();
}

void StraightKnockBullet::Fire(qm::Vec3 direction) {
    // Called before the body check, so the clock restarts even for a bullet without a body.
    DefaultBullet::Fire(direction);
    if (!_rbody) return;
    _rbody->SetVelocity(qm::Vec3(0.f));
    _rbody->SetVelocity(direction * _bulletSpeed * kSpeedFactor);
}
