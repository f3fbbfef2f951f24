/*
 * Turns trigger contacts into damage. Entry and overlap both pass the other collider through
 * EnemyOn, hit by way of Actor::BeHit and show a pooled effect at the victim; entry can also hand
 * a status to StateEffectManager. Init has to come first, since contacts are dropped while
 * _myActor is empty.
 */
#include "abilities/TiggerEffect.h"

#include <algorithm>

#include "abilities/StateEffectManager.h"
#include "actors/Actor.h"
#include "core/EffectPool.h"
#include "core/VfxEffect.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

QM_REGISTER_COMPONENT(TiggerEffect);

void TiggerEffect::visit(qm::FieldVisitor& v) {
    VisitStateEffectType(v, "_type", _type);
    v.Field("_isDotDamage", _isDotDamage);
    v.Field("_maxTimer", _maxTimer);
    v.Field("_attackPower", _attackPower);
    v.Field("_stateTime", _stateTime);
    v.Field("_timer", _timer);
    v.Field("_hitEffectName", _hitEffectName);
    v.Field("_isRot", _isRot);
}

void TiggerEffect::Init(Actor* actor, float attackPower) {
    _myActor.Reset(actor);
    // The power is copied here, so a later change of the actor's own power reaches the zone only
    // through another Init.
    _attackPower = attackPower == 0.f && actor ? actor->_attackPower : attackPower;
}

Actor* TiggerEffect::EnemyOn(qm::Collider& other) const {
    const Actor* mine = _myActor.Get();
    if (!mine) return nullptr;  // not initialised: contacts are ignored
    Actor* actor = other.gameObject().GetComponent<Actor>();
    if (!actor || actor->_allianceType == mine->_allianceType) return nullptr;
    return actor;
}

void TiggerEffect::OnTriggerEnter(qm::Collider& other) {
    if (!_myActor) return;
    _timer = _maxTimer;  // a damage-over-time zone hits on its next reported overlap
    if (_isDotDamage) return;
    Actor* actor = EnemyOn(other);
    if (!actor) return;
    actor->BeHit(_attackPower, _myActor.Get());
    State(actor);
    HitEffect(actor->transform().position());
}

void TiggerEffect::OnTriggerStay(qm::Collider& other) {
    if (!_isDotDamage) return;
    Actor* actor = EnemyOn(other);
    if (!actor) return;
    // The clock moves only past the enemy check, so overlaps with allies or scenery do not advance
    // it.
    _timer += qm::Time::FixedDeltaTime();
    // Summed steps fall a hair short (five of 0.02 make 0.0999999): without the slack an
    // interval of 0.1 would take six steps.
    if (_timer < _maxTimer - kTimerSlack) return;
    // Time past the interval is dropped, not carried over: with steps of 0.02 and an interval of
    // 0.05 the hits come every third step, 0.06 apart.
    _timer = 0.f;
    HitEffect(actor->transform().position());
    actor->BeHit(_attackPower, _myActor.Get());
}

void TiggerEffect::State(Actor* actor) {
    // IceWave is the one status passed on; any other _type leaves the entry hit as plain damage.
    if (_type != StateEffectType::IceWave) return;
    if (StateEffectManager* manager = StateEffectManager::Instance())
        manager->AddEffect(actor, StateBuffType::Buff, StateEffectType::IceWave, _stateTime, Sprite{}, std::string(),
                           0.f, 0.f, 0.f, 0.f, true);
}

void TiggerEffect::HitEffect(qm::Vec3 target) {
    if (_hitEffectName.empty()) return;
    auto* pool = EffectPool::Instance();
    VfxEffect* effect = pool ? pool->RentalObject(_hitEffectName) : nullptr;
    if (!effect) return;
    qm::Transform& t = effect->transform();
    t.SetPosition(target);
    if (_isRot) {
        t.SetLocalRotation(qm::EulerToQuat(qm::Vec3(0.f, static_cast<float>(qm::Random::RandomInt(0, 180)), 0.f)));
    } else {
        t.SetRotation(qm::Quat(1.f, 0.f, 0.f, 0.f));
    }
    t.SetLocalScale(qm::Vec3(1.5f));
    effect->Init();
}

// An interval of 0.3 cut by 0.1 becomes 0.2; cut by 0.5 it stops at kMinTimer.
void TiggerEffect::CoolDown(float value) { _maxTimer = std::max(_maxTimer - value, kMinTimer); }
