#pragma once
// The rock boss: lobs a rock (the bullet named by _projectleName) at the spot it marked with a
// "SolidArea" of scale 4 at the attack-begin event, even if the target has moved on; the rock
// takes the marker and returns it when it finishes. Its skill builds a ring of 30 points 15 units
// round it (one above its feet) and on each skill event sends 3 "RockMissleSkill" missiles at
// random ring points (the same point may come twice) for 90 % of its attack power; the skill
// ends 5 s after it began.
#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "units/BossEnemy.h"

class RockEnemy : public BossEnemy {
public:
    static constexpr int kRingPoints = 30;
    static constexpr int kMissiles = 3;
    static constexpr float kRingRadius = 15.f;
    static constexpr float kSkillSeconds = 5.f;
    static constexpr const char* kMissileName = "RockMissleSkill";

    int _spreadAngle = 30;  // not read
    int _shootNum = 1;      // not read
    std::vector<int> _numCount = {0, 15, 30, 45, 60, 75, 90, 105, 120, 135, 150};  // not read
    float _prjSpeed = 0.f;  // not read
    // The ring of the skill under way; rebuilt in place at each skill begin.
    std::array<qm::Vec3, kRingPoints> _vecStoneWayPoint{};

    void visit(qm::FieldVisitor& v) override;

    void OnAniEvent_AttackBegin() override;
    void OnAniEvent_Attack() override;
    void OnAniEvent_SkillBegin() override;
    void OnAniEvent_Skill() override;

    // Element i is StoneCircle(center, radius, i + 1): 12, 24, ... 360 degrees from +z.
    void SetStoenMovePoint(qm::Vec3 center, float radius);
    static qm::Vec3 StoneCircle(qm::Vec3 center, float radius, int i);
    void SkillShoot();
};
