/*
 * Launches through the physics body and adds a splash burst to the base ending, for expiry and
 * contact alike.
 */
#include "projectiles/MineBullet.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/scene/ComponentRegistry.h"

QM_REGISTER_COMPONENT(MineBullet);

void MineBullet::Fire(qm::Vec3 velocity) {
    DefaultBullet::Fire(velocity);
    if (_rbody) _rbody->SetVelocity(velocity);
}

void MineBullet::OnFinish() {
    DefaultBullet::OnFinish();
    SplashBurst(_attackPower, false);
}
