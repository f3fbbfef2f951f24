/*
 * Turns animation events into shots and the skill into lasers. Entering the attack only requests
 * the animation; its begin event calls LookTarget, and its attack event then arms a shot through
 * BulletShot and fires it along the hero's own facing. The target is handed to the shot but does
 * not aim it here.
 */
#include "units/ArcherPlayer.h"

#include "abilities/TiggerEffect.h"
#include "battle/MNUi.h"
#include "core/MGSound.h"
#include "core/VfxEffect.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "projectiles/DefaultBullet.h"
#include "units/BulletShot.h"

QM_REGISTER_COMPONENT(ArcherPlayer);

namespace {
constexpr float kShotLifetime = 5.f;
const qm::Vec3 kLaserDrop{0.f, 2.f, 0.f};  // lasers lie this far below their anchors
}  // namespace

void ArcherPlayer::visit(qm::FieldVisitor& v) {
    PlayerActor::visit(v);
    v.Field("_spreadAngle", _spreadAngle);
    v.Field("_shootNum", _shootNum);
    v.List("_numCount", _numCount);
    v.Ref("_muzzle", _muzzle);
    v.Field("_projectileName", _projectileName);
    v.Field("_prjSpeed", _prjSpeed);
    v.Field("_isSkillOn", _isSkillOn);
    v.List("_attackPos", _attackPos);
    v.List("_attackParentPos", _attackParentPos);
}

void ArcherPlayer::SetBeginAttack() {
    if (!IsDead() && _goTarget) {
        SetAnim("Attack");
    } else if (_archerMainAttack) {
        StopRoutine(_archerMainAttack);
    }
}

void ArcherPlayer::OnAniEvent_AttackBegin() { LookTarget(); }

void ArcherPlayer::OnAniEvent_Attack() {
    // The facing is read when the event arrives, so a turn made since the begin event changes the
    // shot's direction.
    const qm::Quat facing = qm::LookRotation(transform().forward());
    if (DefaultBullet* shot = BulletShot::Arm(_projectileName, facing, BulletShot::PointOf(_muzzle, *this), *this,
                                              _goTarget.Get(), _prjSpeed, kShotLifetime, 0.f)) {
        shot->Fire(shot->transform().forward());
    }
    MGSound::Instance()->PlayEffectSound("soul");
}

void ArcherPlayer::OnAniEvent_SkillBegin() {}
void ArcherPlayer::OnAniEvent_SkillEnd() {}

// Has no suspension point, so all lasers are laid in one pass while the camera shake goes on in a
// routine of its own.
qm::Routine ArcherPlayer::OnSkill() {
    if (_archerMainAttack) StopRoutine(_archerMainAttack);
    if (MNUi* hud = MNUi::Instance()) StartRoutine(hud->ShackCamera(0.8f, 1.f));
    MGSound::Instance()->PlayEffectSound("soulSkill");
    for (const qm::Handle<qm::GameObject>& anchor : _attackParentPos) {
        const qm::GameObject* point = anchor.Get();
        if (!point) continue;
        // An anchor at height 3 puts its laser at height 1. A missing anchor or laser skips just
        // that one, and the rest are still laid.
        VfxEffect* laser = CreateAttackEffect(point->transform().position() - kLaserDrop, "Laser");
        if (!laser) continue;
        laser->transform().SetRotation(transform().localRotation());
        if (auto* zone = laser->gameObject().GetComponentInChildren<TiggerEffect>(true)) zone->Init(this, 0.f);
    }
    co_return;
}
