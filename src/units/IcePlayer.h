#pragma once
// "ICEWIZARD" (hero 5): a fan of _shootNum shots _spreadAngle degrees apart on each attack event,
// starting _numCount[_shootNum - 4] degrees to one side of its facing (so 7 shots are centred);
// its skill lays a "FX_ShockWave" around it.
//
// _shootNum is template content and must lie in 4..14 (the _numCount table); the constructor's
// 1 is outside it. A volley with a count outside the table logs an error and fires nothing.
// The ICEWIZARD template uses 7: a centred fan from -45 to 45 degrees.
#include <string>
#include <vector>

#include "actors/PlayerActor.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Handle.h"

class IcePlayer : public PlayerActor {
public:
    qm::RoutineHandle _archerMainAttack;  // nothing starts a routine into it
    int _spreadAngle = 15;                // degrees between neighbouring shots
    int _shootNum = 1;                    // shots per volley (the template sets 4..14)
    std::vector<int> _numCount = {0, 15, 30, 45, 60, 75, 90, 105, 120, 135, 150};  // start offsets
    qm::Handle<qm::GameObject> _muzzle;
    std::string _projectileName;
    float _prjSpeed = 0.f;
    bool _isSkillOn = false;  // not read

    void visit(qm::FieldVisitor& v) override;

    void SetBeginAttack() override;
    void OnAniEvent_AttackBegin() override;
    void OnAniEvent_Attack() override;
    // Does nothing: the hero stays in BeginAttack between attack animations.
    void OnAniEvent_AttackEnd() override;
    qm::Routine OnSkill() override;
};
