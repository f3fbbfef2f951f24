#include "projectiles/GuidedBullet.h"

#include "actors/Actor.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

QM_REGISTER_COMPONENT(GuidedBullet);

GuidedBullet::GuidedBullet() {
    _allianceType = AllianceType::Enemy;
    _duration = 5.f;
}

void GuidedBullet::Fire(qm::Vec3 point) {
    waitTime = 0.f;
    _timeFromFired = 0.f;
    speed = 0.f;
    dis = qm::Distance(transform().position(), point);
}

void GuidedBullet::Move(float deltaTime) {
    _timeFromFired += deltaTime;
    if (_timeFromFired > _duration) OnFinish();
    if (!gameObject().activeSelf()) return;
    // A target that died has gone back to its pool (or is about to): chasing where its copy
    // waits would send the shot across the field.
    const Actor* target = _target.Get();
    if (!target || target->IsDead() || !target->gameObject().activeInHierarchy()) return;
    const float dt = qm::Time::DeltaTime();
    waitTime += dt;
    qm::Transform& t = transform();
    if (waitTime < kLaunchSeconds) {
        speed = dt;
        t.SetPosition(t.position() + t.forward() * speed * kLaunchSpeed);
        return;
    }
    speed += dt;
    // Fired at its own muzzle (dis 0) the fraction would be infinite: it then lands on the target.
    const float factor = dis > 0.f ? speed / dis : 1.f;
    const qm::Vec3 p = t.position();
    t.SetPosition(p + (target->transform().position() - p) * factor);
}
