#pragma once
// A monster that marks the spot it aims at and releases a projectile on the attack event. Each
// initialisation spreads its attack range up to 2.5 either side of the spec value. A plain
// RangeEnemy marks the spot ("SolidArea" at the target) and releases nothing; the kinds below
// replace BasicAttack (and ArrowEnemy the marker).
#include <string>

#include "engine/core/Math.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Handle.h"
#include "units/EnemyActor.h"

class RangeEnemy : public EnemyActor {
public:
    qm::RoutineHandle _basicAttack;      // nothing starts a routine into it
    std::string _projectleName;          // BulletPool key of the projectile
    qm::Handle<qm::GameObject> _muzzle;  // where projectiles start
    qm::Vec3 _attackPos{0.f};            // the point the current attack aims at

    void visit(qm::FieldVisitor& v) override;

    void InitActor() override;
    // Fixes the aim at the target's current position and marks it with "SolidArea" (_area).
    void OnAniEvent_AttackBegin() override;
    void OnAniEvent_Attack() override;
    virtual void BasicAttack();

protected:
    // Returns a marker still held: an attack cut between its two events (a freeze, a knock-back)
    // never hands its marker to a shot, and the next attack's marker would leave it on loan for
    // good, on the ground and out of the pool's queue.
    void ReleaseArea();
};
