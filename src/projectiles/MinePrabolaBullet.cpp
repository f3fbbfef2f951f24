#include "projectiles/MinePrabolaBullet.h"

#include "core/MGSound.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

QM_REGISTER_COMPONENT(MinePrabolaBullet);

void MinePrabolaBullet::Fire(qm::Vec3 target) {
    DefaultBullet::Fire(target);
    _landed = false;
    const qm::Vec3 start = transform().position();
    BezierArc::Build(_movingPath, start, target, GetBestHeight(start, target));
}

void MinePrabolaBullet::Move(float deltaTime) {
    DefaultBullet::Move(deltaTime);
    if (!gameObject().activeSelf()) return;  // burst by the clock
    const qm::Vec3 p = BezierArc::At(_timeFromFired * _bulletSpeed, _movingPath);
    transform().SetPosition(p);
    // One landing routine per flight: the first one ends first anyway, so starting more would
    // only allocate routine frames on every resting tick.
    if (BezierArc::AtEnd(p, _movingPath) && !_landed) {
        _landed = true;
        StartRoutine(EndPos());
    }
}

qm::Routine MinePrabolaBullet::EndPos() {
    co_await qm::Wait(kRestSeconds);
    OnFinish();
}

void MinePrabolaBullet::OnFinish() {
    DefaultBullet::OnFinish();
    SplashBurst(_attackPower, false);
    MGSound::Instance()->PlayEffectSound("bomb");
}

float MinePrabolaBullet::GetBestHeight(qm::Vec3 st, qm::Vec3 end) { return qm::Distance(st, end) * 0.5f; }
