/*
 * Fires one aimed shot per attack event and uses the skill to support the crystal. The
 * attack-begin event requests the animation and faces the target, and the attack event aims again
 * before arming the shot. The skill centres its heal effect and its push on the crystal, wherever
 * the hero stands.
 */
#include "units/MagePlayer.h"

#include <vector>

#include "abilities/HpUp.h"
#include "battle/ActorManager.h"
#include "core/MGSound.h"
#include "core/VfxEffect.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "projectiles/DefaultBullet.h"
#include "units/BulletShot.h"
#include "units/Cristal.h"

QM_REGISTER_COMPONENT(MagePlayer);

namespace {
constexpr float kHealEffectScale = 2.5f;
constexpr float kPushRadius = 5.f;
constexpr float kPushMagnitude = 2.f;
}  // namespace

void MagePlayer::visit(qm::FieldVisitor& v) {
    PlayerActor::visit(v);
    v.Field("_spreadAngle", _spreadAngle);
    v.Field("_shootNum", _shootNum);
    v.List("_numCount", _numCount);
    v.Ref("_muzzle", _muzzle);
    v.Field("_projectileName", _projectileName);
    v.Field("_prjSpeed", _prjSpeed);
    v.Field("_attackTimer", _attackTimer);
}

void MagePlayer::SetBeginAttack() {
    if (!IsDead() && _goTarget && qm::SqrMagnitude(_direction) == 0.f) SetAnim("Attack");
}

void MagePlayer::OnAniEvent_AttackBegin() {
    SetBeginAttack();
    LookTarget();
}

void MagePlayer::OnAniEvent_Attack() {
    MGSound::Instance()->PlayEffectSound("dark");
    // Turns again because the target may have moved since the attack began; the facing read next
    // depends on this turn.
    LookTarget();
    const qm::Quat facing = qm::LookRotation(transform().forward());
    // At speed 7 for 0.3 s the shot covers about 2.1 units. When no shot can be armed, nothing is
    // fired.
    if (DefaultBullet* shot = BulletShot::Arm(_projectileName, facing, BulletShot::PointOf(_muzzle, *this), *this,
                                              _goTarget.Get(), kShotSpeed, kShotLifetime, 0.f)) {
        shot->Fire(shot->transform().forward());
    }
}

void MagePlayer::OnAniEvent_AttackEnd() {}

qm::Routine MagePlayer::OnSkill() {
    MGSound::Instance()->PlayEffectSound("darkSkill");
    Actor* cristal = Cristal::Find();
    if (!cristal) co_return;  // broken: nothing left to heal or guard
    const qm::Vec3 center = cristal->transform().position();
    if (VfxEffect* heal = CreateAttackEffect(center, "FX_Heal")) heal->transform().SetLocalScale(qm::Vec3(kHealEffectScale));
    HpUp::GetEffect(cristal, 10.f);
    cristal->UpdateHp();
    if (ActorManager* manager = ActorManager::Instance()) {
        // Both the search and the push start from the crystal's position, so monsters within 5
        // units are driven outward from it. Each handle is checked because its monster may be
        // gone.
        for (const qm::Handle<Actor>& enemy : manager->GetNearstEnemys(_allianceType, center, kPushRadius))
            if (Actor* monster = enemy.Get()) monster->HitKnockback(center, kPushMagnitude, false);
    }
}
