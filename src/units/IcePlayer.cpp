/*
 * Fires a volley on the attack event and lays a shock wave as the skill. The attack-begin event
 * requests the animation and turns the hero, and the later attack event looks up the volley's
 * start angle and passes the fan to BulletShot.
 */
#include "units/IcePlayer.h"

#include <string>

#include "abilities/TiggerEffect.h"
#include "core/MGSound.h"
#include "core/VfxEffect.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/core/Log.h"
#include "projectiles/DefaultBullet.h"
#include "units/BulletShot.h"

QM_REGISTER_COMPONENT(IcePlayer);

namespace {
constexpr float kShotLifetime = 5.f;
constexpr float kShockWaveScale = 10.f;
constexpr int kFirstTableCount = 4;  // _numCount[0] is the start offset of a 4-shot volley
}  // namespace

void IcePlayer::visit(qm::FieldVisitor& v) {
    PlayerActor::visit(v);
    v.Field("_spreadAngle", _spreadAngle);
    v.Field("_shootNum", _shootNum);
    v.List("_numCount", _numCount);
    v.Ref("_muzzle", _muzzle);
    v.Field("_projectileName", _projectileName);
    v.Field("_prjSpeed", _prjSpeed);
    v.Field("_isSkillOn", _isSkillOn);
}

void IcePlayer::SetBeginAttack() {
    if (IsDead() || !_goTarget) {
        if (_archerMainAttack) StopRoutine(_archerMainAttack);
        return;
    }
    // A zero _direction means the hero is standing, so a running hero does not request the attack
    // animation.
    if (qm::SqrMagnitude(_direction) == 0.f) SetAnim("Attack");
}

void IcePlayer::OnAniEvent_AttackBegin() {
    SetBeginAttack();
    LookTarget();
}

void IcePlayer::OnAniEvent_Attack() {
    MGSound::Instance()->PlayEffectSound("ice");
    // Seven shots give slot 3 and a start offset of 45 degrees. With 15 degrees between shots the
    // fan spans 6 × 15 = 90, so 45 puts its middle on the facing.
    const int slot = _shootNum - kFirstTableCount;
    if (slot < 0 || slot >= static_cast<int>(_numCount.size())) {
        // A count outside the table has no start angle; fire nothing rather than guess one.
        qm::Log::Error(gameObject().name + ": _shootNum " + std::to_string(_shootNum) +
                       " has no start angle in _numCount (needs 4.." +
                       std::to_string(kFirstTableCount + static_cast<int>(_numCount.size()) - 1) + ")");
        return;
    }
    BulletShot::Fan(_projectileName, static_cast<float>(_numCount[static_cast<size_t>(slot)]),
                    static_cast<float>(_spreadAngle), _shootNum, BulletShot::PointOf(_muzzle, *this), *this,
                    _goTarget.Get(), _prjSpeed, kShotLifetime);
}

void IcePlayer::OnAniEvent_AttackEnd() {}

qm::Routine IcePlayer::OnSkill() {
    MGSound::Instance()->PlayEffectSound("iceSkill");
    // If no effect comes back, the skill ends with only its sound.
    if (VfxEffect* wave = CreateAttackEffect(transform().position(), "FX_ShockWave")) {
        if (auto* zone = wave->gameObject().GetComponentInChildren<TiggerEffect>(true)) zone->Init(this, 0.f);
        wave->transform().SetLocalScale(qm::Vec3(kShockWaveScale));
    }
    // Nothing in the body waits, so this statement is what makes the function a coroutine that can
    // return a Routine.
    co_return;
}
