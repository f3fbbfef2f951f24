/*
 * Adds the splash burst to the base ending and one template field; launch, clock and contact hit
 * are inherited.
 */
#include "projectiles/MineDefaultBullet.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"

QM_REGISTER_COMPONENT(MineDefaultBullet);

void MineDefaultBullet::visit(qm::FieldVisitor& v) {
    DefaultBullet::visit(v);
    v.Field("_isBlackHole", _isBlackHole);
}

void MineDefaultBullet::OnFinish() {
    DefaultBullet::OnFinish();
    SplashBurst(_attackPower, false);
}
