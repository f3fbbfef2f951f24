#pragma once
// The shot every shooter of this folder fires the same way: rent the bullet by its template
// name from BulletPool, pose it, arm it with the shooter's side and attack power, and leave it
// active; the caller then aims and fires it. Fans of such shots are fired the same way. None when there is no pool or no such bullet.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Handle.h"

class Actor;
class DefaultBullet;
namespace qm {
class GameObject;
}

class BulletShot {
public:
    static DefaultBullet* Arm(const std::string& name, qm::Quat rotation, qm::Vec3 position, Actor& shooter,
                              Actor* target, float speed, float duration, float splashRange);
    // A fan of `count` shots from `muzzle`, each armed as Arm does and fired along its forward:
    // the first turned by -startAngle degrees about the shooter's up axis from its facing, each
    // next one by +spreadAngle from the one before (so a start of half the spread is centred).
    static void Fan(const std::string& name, float startAngle, float spreadAngle, int count, qm::Vec3 muzzle,
                    Actor& shooter, Actor* target, float speed, float duration);
    // Where a shot starts or lands: the point object's position, or the shooter's own when the template has none.
    static qm::Vec3 PointOf(const qm::Handle<qm::GameObject>& point, const Actor& shooter);
};
