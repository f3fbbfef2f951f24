#pragma once
// Base of every projectile. A shooter rents a bullet from BulletPool, places it, calls Init
// (who fired, at whom, how hard, how fast, how long) and Fire. The bullet then runs by itself:
// its tick advances the flight clock (Move) and it finishes once the clock passes _duration; the
// base contact hits the first actor of another alliance and finishes. Finishing spawns the hit
// effect, returns the bullet to BulletPool and releases the area marker and guide handed to it.
//
// Also the family's shared pieces: the ring of six points around a spot (SetStoenMovePoint,
// StoneCircle) and the splash burst that the bursting kinds run after the base OnFinish.
#include <array>
#include <string>

#include "actors/ActorTypes.h"
#include "engine/core/Math.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "projectiles/BulletType.h"

class Actor;
class Guide2D;
class VfxEffect;
namespace qm {
class Collider;
class PhysicsBody;
}  // namespace qm

class DefaultBullet : public qm::Component {
public:
    static constexpr int kStonePointCount = 6;

    BulletType type = BulletType::StraightBullet;
    AllianceType _allianceType = AllianceType::Enemy;
    qm::Handle<Actor> _myActor;  // the shooter, passed as attacker to every hit
    qm::Handle<Actor> _target;   // aimed at; may be none
    float _attackPower = 0.f;
    float _bulletSpeed = 0.f;    // units per second, or path fraction per second (subclass)
    qm::Handle<Guide2D> _guide2D;
    float _timeFromFired = 0.f;
    qm::Handle<qm::PhysicsBody> _rbody;  // from the template, or found at the first Init
    std::string _hitEffectName;          // EffectPool entry spawned on finishing; "" none
    qm::Handle<VfxEffect> _areaPos;      // landing marker handed over by a shooter
    float _duration = 5.f;
    float _dotDuration = 0.f;
    float _splashRange = 0.f;
    qm::RoutineHandle OnBulletTimer;
    // Ring points around the last burst spot. Fixed size: rebuilt in place, never allocated.
    std::array<qm::Vec3, kStonePointCount> _vecStoneWayPoint{};

    void visit(qm::FieldVisitor& v) override;

    // guide2D: callers pass nullptr (no shooter hands a guide today) or a handle they made.
    virtual void Init(AllianceType allianceType, Actor* target, float attackPower, float bulletSpeed,
                      Actor* myActor, float duration, float splashRange, qm::Handle<Guide2D> guide2D);
    void OnTriggerEnter(qm::Collider& other) override;
    virtual void Fire(qm::Vec3 v);
    void Tick() override;
    virtual void Move(float deltaTime);
    virtual void OnFinish();

    // Expiry by routine instead of by the clock in Move; no shooter uses it today.
    void SetTimer();
    qm::Routine SetSkillTimer();

    // Element i is StoneCircle(center, radius, i + 1): 60, 120, ... 360 degrees from +z.
    void SetStoenMovePoint(qm::Vec3 center, float radius);
    static qm::Vec3 StoneCircle(qm::Vec3 center, float radius, int i);

protected:
    // The bursting kinds' ending, after the base OnFinish: every living, active enemy within
    // _splashRange is pushed away from a random ring point (radius 3, magnitude 0.5) and hit
    // for `damage`; knockbackFirst picks the order of the two calls.
    void SplashBurst(float damage, bool knockbackFirst);
};
