#include "units/ParabolaEnemy.h"

#include "core/MGSound.h"
#include "core/VfxEffect.h"
#include "engine/scene/ComponentRegistry.h"
#include "projectiles/DefaultBullet.h"
#include "units/BulletShot.h"

QM_REGISTER_COMPONENT(ParabolaEnemy);

namespace {
constexpr float kShellLifetime = 5.f;
}

void ParabolaEnemy::BasicAttack() {
    if (IsDead()) return;
    DefaultBullet* shell = BulletShot::Arm(_projectleName, qm::Quat(1.f, 0.f, 0.f, 0.f), BulletShot::PointOf(_muzzle, *this),
                                           *this, _goTarget.Get(), _projectleSpeed, kShellLifetime, 0.f);
    if (!shell) return;
    // The shell now owns the marker and returns it when it lands. Forgetting it here keeps the
    // actor manager from returning, at this monster's death, a marker that has gone back to the
    // pool and may already mark another monster's shot.
    shell->_areaPos = _area;
    _area.Reset();
    shell->Fire(_attackPos);
    MGSound::Instance()->PlayEffectSound("treant");
}
