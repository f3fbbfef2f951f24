/*
 * Turns the boss's animation events into two attacks. The attack-begin event stores an aim point
 * and rents a marker there; the attack event arms a rock, hands it that marker and fires it at the
 * stored point, so the begin event has to come first. The skill-begin event lays out the ring and
 * sets _isSkillOn, which blocks rocks; each skill event then draws missile directions from that
 * ring, and a routine started at skill begin times the end.
 */
#include "units/RockEnemy.h"

#include <cmath>
#include <numbers>

#include "core/EffectPool.h"
#include "core/VfxEffect.h"
#include "engine/core/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "projectiles/DefaultBullet.h"
#include "units/BulletShot.h"

QM_REGISTER_COMPONENT(RockEnemy);

namespace {
constexpr float kMarkerScale = 4.f;
constexpr float kRockSpeed = 4.f;
constexpr float kRockLifetime = 3.f;
constexpr float kRockSplash = 3.f;
constexpr float kMissileSpeed = 15.f;
constexpr float kMissileLifetime = 5.f;
constexpr float kMissilePower = 0.9f;
const qm::Vec3 kLift{0.f, 1.f, 0.f};
}  // namespace

void RockEnemy::visit(qm::FieldVisitor& v) {
    BossEnemy::visit(v);
    v.Field("_spreadAngle", _spreadAngle);
    v.Field("_shootNum", _shootNum);
    v.List("_numCount", _numCount);
    v.Field("_prjSpeed", _prjSpeed);
    v.Field("_isSkillOn", _isSkillOn);
}

void RockEnemy::OnAniEvent_AttackBegin() {
    if (IsDead()) return;
    const Actor* target = _goTarget.Get();
    if (!target) return;  // nothing to aim at: no marker
    _attackPos = target->transform().position();
    auto* pool = EffectPool::Instance();
    // A marker still held (its attack event fell in a skill) would stay on loan for good.
    if (_area && pool) pool->ReturnObject(_area.Get());
    _area.Reset();
    VfxEffect* area = pool ? pool->RentalObject("SolidArea") : nullptr;
    if (!area) return;
    area->transform().SetPosition(_attackPos);
    // The scale stays on the pooled effect, so another user of "SolidArea" has to set its own, as
    // RangeEnemy does with 1.
    area->transform().SetLocalScale(qm::Vec3(kMarkerScale));
    _area.Reset(area);
}

void RockEnemy::OnAniEvent_Attack() {
    if (_isSkillOn || IsDead()) return;
    DefaultBullet* rock = BulletShot::Arm(_projectleName, qm::Quat(1.f, 0.f, 0.f, 0.f), BulletShot::PointOf(_muzzle, *this),
                                          *this, _goTarget.Get(), kRockSpeed, kRockLifetime, kRockSplash);
    if (!rock) return;
    // The rock owns the marker from here (as a lobbing monster's shell does).
    rock->_areaPos = _area;
    _area.Reset();
    rock->Fire(_attackPos);
}

void RockEnemy::OnAniEvent_SkillBegin() {
    SetStoenMovePoint(transform().position() + kLift, kRingRadius);
    _isSkillOn = true;
    SetPathMove(false);
    StartRoutine(SkillEndAfter(kSkillSeconds));
}

void RockEnemy::OnAniEvent_Skill() {
    if (_archerMainAttack) StopRoutine(_archerMainAttack);
    SkillShoot();
}

void RockEnemy::SetStoenMovePoint(qm::Vec3 center, float radius) {
    for (int i = 0; i < kRingPoints; ++i) _vecStoneWayPoint[static_cast<size_t>(i)] = StoneCircle(center, radius, i + 1);
}

// Angle zero lies on +z and grows toward +x, so sine feeds x and cosine feeds z. With radius 15, i
// = 1 is 12 degrees: about 3.1 along x and 14.7 along z from the centre.
qm::Vec3 RockEnemy::StoneCircle(qm::Vec3 center, float radius, int i) {
    // Integer division: 30 points give exactly 12 degrees. A count that does not divide 360 would
    // leave the ring uneven; 7 points would step by 51 and stop at 357.
    const int step = 360 / kRingPoints;
    const float angle = static_cast<float>(i * step) * (std::numbers::pi_v<float> / 180.f);
    return {center.x + std::sin(angle) * radius, center.y, center.z + std::cos(angle) * radius};
}

void RockEnemy::SkillShoot() {
    const qm::Vec3 me = transform().position();
    const float power = _attackPower * kMissilePower;
    for (int i = 0; i < kMissiles; ++i) {
        const qm::Vec3 point = _vecStoneWayPoint[static_cast<size_t>(qm::Random::RandomInt(0, kRingPoints))];
        // From the boss's feet to a point one above them: the missiles climb a little.
        const qm::Vec3 direction = qm::Normalized(point - me);
        // A missile gets no target and is fired along a direction, while the rock's Fire receives
        // a point.
        DefaultBullet* missile =
            BulletShot::Arm(kMissileName, qm::LookRotation(direction), me + kLift, *this, nullptr, kMissileSpeed, kMissileLifetime, 0.f);
        if (!missile) return;  // reported by the pool
        missile->_attackPower = power;
        missile->Fire(direction);
    }
}
