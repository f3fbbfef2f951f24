#include "projectiles/ParabolaBullet.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

QM_REGISTER_COMPONENT(ParabolaBullet);

void ParabolaBullet::Fire(qm::Vec3 target) {
    DefaultBullet::Fire(target);
    const qm::Vec3 start = transform().position();
    BezierArc::Build(_movingPath, start, target, GetBestHeight(start, target));
}

void ParabolaBullet::Move(float deltaTime) {
    DefaultBullet::Move(deltaTime);
    // Finished by the clock: it stays where it ended. Going on would finish it a second time on
    // a landing tick and spawn its hit effect twice.
    if (!gameObject().activeSelf()) return;
    const qm::Vec3 p = BezierArc::At(_timeFromFired * _bulletSpeed, _movingPath);
    transform().LookAt(p);
    transform().SetPosition(p);
    if (BezierArc::AtEnd(p, _movingPath)) OnFinish();
}

float ParabolaBullet::GetBestHeight(qm::Vec3 st, qm::Vec3 end) { return qm::Distance(st, end) * 0.5f; }
