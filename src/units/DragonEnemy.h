#pragma once
// The dragon: turns to its target at the attack-begin event and stands; on the attack event it
// fires a fan of _shootNum shots (_projectleName at _prjSpeed) _spreadAngle degrees apart,
// starting _numCount[_shootNum - 1] degrees to one side, so with 30 degrees and the 15-degree
// table every fan of 1 to 11 shots is centred on its facing. Its skill breathes "DragonLaser"
// from below its muzzle along its facing for 1.8 s.
//
// _shootNum outside 1..11 (the table) logs an error and fires nothing.
#include <string>
#include <vector>

#include "units/BossEnemy.h"

class DragonEnemy : public BossEnemy {
public:
    static constexpr float kSkillSeconds = 1.8f;
    static constexpr const char* kLaserName = "DragonLaser";

    int _spreadAngle = 30;
    int _shootNum = 1;
    std::vector<int> _numCount = {0, 15, 30, 45, 60, 75, 90, 105, 120, 135, 150};
    float _prjSpeed = 0.f;

    void visit(qm::FieldVisitor& v) override;

    void OnAniEvent_AttackBegin() override;
    void OnAniEvent_Attack() override;
    void OnAniEvent_AttackEnd() override;
    void OnAniEvent_SkillBegin() override;
    void OnAniEvent_Skill() override;
};
