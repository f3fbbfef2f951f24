#pragma once
// "DARKMAGE" (hero 4): a short shot (speed 7, 0.3 s) on each attack event, re-requesting the
// attack at each attack-begin while it stands with a target; its skill heals the crystal and
// pushes the monsters near it away.
#include <string>
#include <vector>

#include "actors/PlayerActor.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Handle.h"

class MagePlayer : public PlayerActor {
public:
    static constexpr float kShotSpeed = 7.f;
    static constexpr float kShotLifetime = 0.3f;

    qm::RoutineHandle _mageMainAttack;  // nothing starts a routine into it
    int _spreadAngle = 30;              // not read
    int _shootNum = 1;                  // not read
    std::vector<int> _numCount = {-150, -135, -120, -105, -90, -75, -60, -45, -30, -15, 0,
                                  15,   30,   45,   60,   75,  90,  105, 120, 135, 150};  // not read
    qm::Handle<qm::GameObject> _muzzle;
    std::string _projectileName;
    float _prjSpeed = 0.f;     // not read: the shot flies at kShotSpeed
    float _attackTimer = 0.f;  // not read

    void visit(qm::FieldVisitor& v) override;

    void SetBeginAttack() override;
    void OnAniEvent_AttackBegin() override;
    void OnAniEvent_Attack() override;
    // Does nothing: the hero stays in BeginAttack between attack animations.
    void OnAniEvent_AttackEnd() override;
    qm::Routine OnSkill() override;
};
