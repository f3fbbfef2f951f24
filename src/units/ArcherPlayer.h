#pragma once
// "SOULMASTER" (hero 2): a straight shot from _muzzle on each attack event; its skill shakes the
// camera and lays a "Laser" at every anchor of _attackParentPos.
#include <string>
#include <vector>

#include "actors/PlayerActor.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Handle.h"

class ArcherPlayer : public PlayerActor {
public:
    qm::RoutineHandle _archerMainAttack;  // nothing starts a routine into it
    int _spreadAngle = 30;                // not read
    int _shootNum = 1;                    // not read
    std::vector<int> _numCount = {-150, -135, -120, -105, -90, -75, -60, -45, -30, -15, 0,
                                  15,   30,   45,   60,   75,  90,  105, 120, 135, 150};  // not read
    qm::Handle<qm::GameObject> _muzzle;  // where shots start
    std::string _projectileName;         // BulletPool key
    float _prjSpeed = 0.f;
    bool _isSkillOn = false;                                   // not read
    std::vector<qm::Handle<qm::GameObject>> _attackPos;        // not read
    std::vector<qm::Handle<qm::GameObject>> _attackParentPos;  // anchors of the skill's lasers

    void visit(qm::FieldVisitor& v) override;

    void SetBeginAttack() override;
    void OnAniEvent_AttackBegin() override;
    void OnAniEvent_Attack() override;
    void OnAniEvent_SkillBegin() override;
    void OnAniEvent_SkillEnd() override;
    qm::Routine OnSkill() override;
};
