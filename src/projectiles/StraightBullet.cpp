#include "projectiles/StraightBullet.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/physics/PhysicsBody.h"

QM_REGISTER_COMPONENT(StraightBullet);

void StraightBullet::Fire(qm::Vec3 direction) {
    DefaultBullet::Fire(direction);
    if (!_rbody) return;
    _rbody->SetVelocity(qm::Vec3(0.f));
    // Used as given: shooters pass a unit forward vector, so the speed is units per second.
    _rbody->SetVelocity(direction * _bulletSpeed);
}
