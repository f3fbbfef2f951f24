#include "units/RangeEnemy.h"

#include "core/EffectPool.h"
#include "core/VfxEffect.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/core/Random.h"

QM_REGISTER_COMPONENT(RangeEnemy);

namespace {
constexpr float kRangeJitter = 2.5f;
}

void RangeEnemy::visit(qm::FieldVisitor& v) {
    EnemyActor::visit(v);
    v.Field("_projectleName", _projectleName);
    v.Ref("_muzzle", _muzzle);
}

void RangeEnemy::InitActor() {
    EnemyActor::InitActor();
    // Drawn at every initialisation from the spec value just copied, so a reused monster gets a
    // new range and a crowd of one kind does not all stop on the same ring.
    _maxAttackRange = _maxAttackRange - qm::Random::RandomFloat(-kRangeJitter, kRangeJitter);
    _attackRange = _maxAttackRange;
}

void RangeEnemy::OnAniEvent_AttackBegin() {
    Actor* target = _goTarget.Get();
    if (!target) return;  // nothing to aim at: no marker
    _attackPos = target->transform().position();
    ReleaseArea();
    auto* pool = EffectPool::Instance();
    VfxEffect* area = pool ? pool->RentalObject("SolidArea") : nullptr;
    if (!area) return;
    area->transform().SetPosition(_attackPos);
    area->transform().SetLocalScale(qm::Vec3(1.f));  // the rock boss leaves its markers at 4
    area->Init();
    _area.Reset(area);
}

void RangeEnemy::OnAniEvent_Attack() { BasicAttack(); }

void RangeEnemy::ReleaseArea() {
    VfxEffect* held = _area.Get();
    _area.Reset();
    if (!held) return;
    if (auto* pool = EffectPool::Instance()) pool->ReturnObject(held);
}

void RangeEnemy::BasicAttack() {}
