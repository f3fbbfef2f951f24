/*
 * Runs the shared life of a projectile: Init stores the shot's data, Tick feeds frame time to
 * Move, and both expiry and an enemy contact end in the virtual OnFinish. A subclass can therefore
 * change its ending for both cases in one override. Init has to come before Fire, since it sets
 * the speed and finds the body that launching subclasses use. SplashBurst is written to run after
 * the bullet has gone back to the pool, and still reads its position, side, range and shooter.
 */
#include "projectiles/DefaultBullet.h"

#include <cmath>
#include <numbers>

#include "actors/Actor.h"
#include "battle/ActorManager.h"
#include "core/EffectPool.h"
#include "core/ScratchList.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Time.h"
#include "projectiles/BulletPool.h"
#include "units/Guide2D.h"

QM_REGISTER_COMPONENT(DefaultBullet);

void DefaultBullet::visit(qm::FieldVisitor& v) {
    v.Enum("type", type, kBulletTypeNames);
    v.Enum("_allianceType", _allianceType, kAllianceTypeNames);
    v.Field("_attackPower", _attackPower);
    v.Field("_bulletSpeed", _bulletSpeed);
    v.Field("_timeFromFired", _timeFromFired);
    v.Ref("_rbody", _rbody);
    v.Field("_hitEffectName", _hitEffectName);
    v.Field("_duration", _duration);
    v.Field("_dotDuration", _dotDuration);
    v.Field("_splashRange", _splashRange);
}

void DefaultBullet::Init(AllianceType allianceType, Actor* target, float attackPower, float bulletSpeed,
                         Actor* myActor, float duration, float splashRange, qm::Handle<Guide2D> guide2D) {
    _allianceType = allianceType;
    _target.Reset(target);
    _attackPower = attackPower;
    _bulletSpeed = bulletSpeed;
    _myActor.Reset(myActor);
    _duration = duration;
    _splashRange = splashRange;
    _guide2D = guide2D;
    if (!_rbody) _rbody.Reset(GetComponent<qm::PhysicsBody>());
    // Some subclasses' Fire leaves the clock alone, so this reset is what gives a reused bullet
    // its full _duration.
    _timeFromFired = 0.f;
}

void DefaultBullet::OnTriggerEnter(qm::Collider& other) {
    // The actor on the touching object itself: a hit box on a child of an actor does not count.
    Actor* actor = other.gameObject().GetComponent<Actor>();
    if (!actor || actor->_allianceType == _allianceType) return;
    actor->BeHit(_attackPower, _myActor.Get());
    OnFinish();
}

void DefaultBullet::Fire(qm::Vec3 /*v*/) { _timeFromFired = 0.f; }

void DefaultBullet::Tick() { Move(qm::Time::DeltaTime()); }

void DefaultBullet::Move(float deltaTime) {
    _timeFromFired += deltaTime;
    // Strictly greater, so a clock at exactly _duration gets one more tick. OnFinish may return
    // the bullet to the pool here, so an override that goes on after this call has to test
    // activeSelf first.
    if (_timeFromFired > _duration) OnFinish();
}

void DefaultBullet::OnFinish() {
    if (!_hitEffectName.empty()) {
        if (VfxEffect* effect = EffectPool::Instance()->RentalObject(_hitEffectName)) {
            effect->transform().SetPosition(transform().position());
            // Identity rotation: the effect does not inherit the shot's facing.
            effect->transform().SetRotation(qm::Quat(1.f, 0.f, 0.f, 0.f));
            effect->Init();
        }
    }
    BulletPool::Instance()->ReturnObject(this);
    if (_areaPos) EffectPool::Instance()->ReturnObject(_areaPos.Get());
    if (Guide2D* guide = _guide2D.Get()) {
        guide->Hide();
        _guide2D = nullptr;
    }
}

void DefaultBullet::SetTimer() {
    // Stops the earlier wait first, or it would finish the restarted bullet too soon.
    if (OnBulletTimer) StopRoutine(OnBulletTimer);
    OnBulletTimer = StartRoutine(SetSkillTimer());
}

qm::Routine DefaultBullet::SetSkillTimer() {
    // A _duration of -1 ends the routine without finishing the bullet. A 0 becomes 5 s, and that
    // value stays in the field, where Move reads it too.
    if (_duration == -1.f) co_return;
    if (_duration == 0.f) _duration = 5.f;
    co_await qm::Wait(_duration);
    OnFinish();
}

void DefaultBullet::SetStoenMovePoint(qm::Vec3 center, float radius) {
    for (int i = 0; i < kStonePointCount; ++i) _vecStoneWayPoint[static_cast<size_t>(i)] = StoneCircle(center, radius, i + 1);
}

qm::Vec3 DefaultBullet::StoneCircle(qm::Vec3 center, float radius, int i) {
    const int step = 360 / kStonePointCount;
    // Sine goes to x and cosine to z, so angles run from +z towards +x. With a step of 360 / 6 =
    // 60 degrees, i = 1 and radius 3 give an offset of about (2.6, 0, 1.5).
    const float angle = static_cast<float>(i * step) * (std::numbers::pi_v<float> / 180.f);
    return {center.x + std::sin(angle) * radius, center.y, center.z + std::cos(angle) * radius};
}

void DefaultBullet::SplashBurst(float damage, bool knockbackFirst) {
    const qm::Vec3 position = transform().position();
    ScratchList<qm::Handle<Actor>> targets;
    // Filled once, before the first hit, so enemies pushed during the loop do not change who is on
    // the list.
    ActorManager::Instance()->GetNearstEnemys(_allianceType, position, _splashRange, *targets);
    SetStoenMovePoint(position, 3.f);
    for (const qm::Handle<Actor>& handle : *targets) {
        Actor* enemy = handle.Get();
        if (!enemy) continue;  // destroyed while an earlier enemy's hit was handled
        // Drawn anew for each enemy, so a group scatters; two enemies may draw the same point.
        const qm::Vec3 point = _vecStoneWayPoint[static_cast<size_t>(qm::Random::RandomInt(0, kStonePointCount))];
        if (knockbackFirst) {
            enemy->Knockback(point, 0.5f, false);
            enemy->BeHit(damage, _myActor.Get());
        } else {
            enemy->BeHit(damage, _myActor.Get());
            enemy->Knockback(point, 0.5f, false);
        }
    }
}
