/*
 * Arm readies a pooled bullet without launching it, so a caller can still correct its aim before
 * Fire; Fan repeats Arm and Fire while rotating the pose by a fixed step.
 */
#include "units/BulletShot.h"

#include "actors/Actor.h"
#include "projectiles/BulletPool.h"
#include "projectiles/DefaultBullet.h"

DefaultBullet* BulletShot::Arm(const std::string& name, qm::Quat rotation, qm::Vec3 position, Actor& shooter,
                               Actor* target, float speed, float duration, float splashRange) {
    auto* pool = BulletPool::Instance();
    DefaultBullet* bullet = pool ? pool->RentalObject(name) : nullptr;
    if (!bullet) return nullptr;
    qm::Transform& t = bullet->transform();
    t.SetRotation(rotation);
    t.SetPosition(position);
    bullet->Init(shooter._allianceType, target, shooter._attackPower, speed, &shooter, duration, splashRange, nullptr);
    // Activation follows the pose and Init, so the object is not switched on with values left from
    // an earlier flight.
    bullet->gameObject().SetActive(true);
    return bullet;
}

qm::Vec3 BulletShot::PointOf(const qm::Handle<qm::GameObject>& point, const Actor& shooter) {
    const qm::GameObject* object = point.Get();
    return object ? object->transform().position() : shooter.transform().position();
}

void BulletShot::Fan(const std::string& name, float startAngle, float spreadAngle, int count, qm::Vec3 muzzle,
                     Actor& shooter, Actor* target, float speed, float duration) {
    const qm::Transform& t = shooter.transform();
    const qm::Vec3 up = t.up();
    // With startAngle 30, spreadAngle 30 and count 3 the shots leave at -30, 0 and +30 degrees
    // from the facing.
    qm::Quat q = glm::angleAxis(glm::radians(-startAngle), up) * t.rotation();
    const qm::Quat step = glm::angleAxis(glm::radians(spreadAngle), up);
    for (int i = 0; i < count; ++i) {
        if (DefaultBullet* shot = Arm(name, q, muzzle, shooter, target, speed, duration, 0.f))
            shot->Fire(shot->transform().forward());
        // The turn happens even when no bullet was available, so the remaining shots keep their
        // angles.
        q = step * q;
    }
}
