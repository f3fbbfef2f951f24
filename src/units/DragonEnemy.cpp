/*
 * Supplies the dragon's own attack and skill to the boss cycle. An attack fires a fan of shots and
 * holds the path follower still from its begin event to its end event. The skill lays one beam and
 * schedules the SkillEnd animation, while _isSkillOn keeps attack events from firing.
 */
#include "units/DragonEnemy.h"

#include "abilities/TiggerEffect.h"
#include "core/VfxEffect.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "units/BulletShot.h"

QM_REGISTER_COMPONENT(DragonEnemy);

namespace {
constexpr float kShotLifetime = 5.f;
const qm::Vec3 kLaserDrop{0.f, 1.f, 0.f};
}  // namespace

void DragonEnemy::visit(qm::FieldVisitor& v) {
    BossEnemy::visit(v);
    v.Field("_spreadAngle", _spreadAngle);
    v.Field("_shootNum", _shootNum);
    v.List("_numCount", _numCount);
    v.Field("_prjSpeed", _prjSpeed);
    v.Field("_isSkillOn", _isSkillOn);
}

void DragonEnemy::OnAniEvent_AttackBegin() {
    LookTarget();
    SetPathMove(false);
}

void DragonEnemy::OnAniEvent_Attack() {
    if (_isSkillOn) return;
    if (_shootNum <= 0) return;
    // _shootNum is a count from 1 and picks entry _shootNum - 1, so 3 shots use _numCount[2] as
    // their start angle; a count beyond the list has no entry to read.
    if (_shootNum > static_cast<int>(_numCount.size())) {
        qm::Log::Error(gameObject().name + ": _shootNum " + std::to_string(_shootNum) +
                       " has no start angle in _numCount (needs 1.." + std::to_string(_numCount.size()) + ")");
        return;
    }
    BulletShot::Fan(_projectleName, static_cast<float>(_numCount[static_cast<size_t>(_shootNum - 1)]),
                    static_cast<float>(_spreadAngle), _shootNum, BulletShot::PointOf(_muzzle, *this), *this,
                    _goTarget.Get(), _prjSpeed, kShotLifetime);
}

void DragonEnemy::OnAniEvent_AttackEnd() {
    Actor::OnAniEvent_AttackEnd();
    SetPathMove(true);
}

void DragonEnemy::OnAniEvent_SkillBegin() {
    LookTarget();
    _isSkillOn = true;
    SetPathMove(false);
}

void DragonEnemy::OnAniEvent_Skill() {
    if (IsDead()) return;
    if (_archerMainAttack) StopRoutine(_archerMainAttack);
    if (VfxEffect* laser = CreateAttackEffect(BulletShot::PointOf(_muzzle, *this) - kLaserDrop, kLaserName)) {
        laser->transform().SetRotation(transform().localRotation());
        // The beam hurts with the dragon's attack power of the moment it touches.
        if (auto* zone = laser->gameObject().GetComponentInChildren<TiggerEffect>(true)) zone->Init(this, 0.f);
    }
    // Started even when no laser could be made: without the SkillEnd request the boss would stay
    // in its skill with _isSkillOn set.
    StartRoutine(SkillEndAfter(kSkillSeconds));
}
