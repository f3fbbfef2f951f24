#include "projectiles/PlayerBullet.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "projectiles/BulletPool.h"

QM_REGISTER_COMPONENT(PlayerBullet);

void PlayerBullet::OnTriggerEnter(qm::Collider& other) {
    DefaultBullet::OnTriggerEnter(other);
    // Straight back to the pool: a shot into a wall leaves no hit effect behind.
    if (other.gameObject().CompareTag("Wall")) BulletPool::Instance()->ReturnObject(this);
}

void PlayerBullet::Fire(qm::Vec3 direction) {
    if (!_rbody) return;
    _rbody->SetVelocity(qm::Vec3(0.f));
    _rbody->SetAngularVelocity(qm::Vec3(0.f));
    _rbody->SetVelocity(direction * _bulletSpeed);
}
