#include "units/ArrowEnemy.h"

#include "core/EffectPool.h"
#include "core/MGSound.h"
#include "core/VfxEffect.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "projectiles/DefaultBullet.h"
#include "units/BulletShot.h"

QM_REGISTER_COMPONENT(ArrowEnemy);

namespace {
constexpr float kLineHeight = 1.f;
// Sprites run along their local y; "LineArea" turns its sprite child to lay that axis along the
// effect's forward, NearEdge pivot.
constexpr int kLineLengthAxis = 1;
constexpr float kLineLength = 13.f;
constexpr float kLineGrowSeconds = 0.5f;
constexpr float kArrowLifetime = 5.f;
}  // namespace

void ArrowEnemy::OnAniEvent_AttackBegin() {
    const qm::Vec3 p = transform().position();
    _attackPos = qm::Vec3(p.x, kLineHeight, p.z);
    ReleaseArea();
    auto* pool = EffectPool::Instance();
    VfxEffect* line = pool ? pool->RentalObject("LineArea") : nullptr;
    if (!line) return;
    line->transform().SetPosition(_attackPos);
    qm::SpriteRenderer* sprite = line->GetComponentInChildren<qm::SpriteRenderer>();
    if (sprite) {
        qm::Vec3 start(1.f);
        start[kLineLengthAxis] = 0.f;  // the line starts with no length
        sprite->transform().SetLocalScale(start);
    }
    line->Init();
    _area.Reset(line);
    if (Actor* target = _goTarget.Get()) line->transform().LookAt(target->transform().position());
    if (sprite) {
        qm::Sequence grow = qm::Tweens::NewSequence();
        grow.Append(qm::Tweens::ScaleAxis(sprite->transform(), kLineLengthAxis, kLineLength, kLineGrowSeconds));
    }
}

void ArrowEnemy::OnAniEvent_Attack() {
    BasicAttack();
    if (VfxEffect* line = _area.Get()) {
        if (auto* pool = EffectPool::Instance()) pool->ReturnObject(line);
    }
    // Forgotten once returned, so the death handler cannot return it a second time after it
    // has been lent to another monster.
    _area.Reset();
    MGSound::Instance()->PlayEffectSound("Archer");
}

void ArrowEnemy::BasicAttack() {
    if (IsDead()) return;
    Actor* target = _goTarget.Get();
    DefaultBullet* arrow = BulletShot::Arm(_projectleName, qm::Quat(1.f, 0.f, 0.f, 0.f), BulletShot::PointOf(_muzzle, *this),
                                           *this, target, _projectleSpeed, kArrowLifetime, 0.f);
    if (!arrow) return;
    if (target) arrow->transform().LookAt(target->transform().position());
    arrow->Fire(arrow->transform().forward());
}
