#pragma once
// Straight shot after a warning line: the attack-begin event lays "LineArea" from the monster
// toward the target and grows it; the attack event shoots at where the target is then and
// returns the line.
//
// "LineArea" content: sprites lie in their object's local x-y plane with their length along y, so
// the logic sets the sprite object's local scale to (1, 0, 1) and grows its y to 13 in 0.5 s. The
// sprite child is turned (90, 0, 0) to lie on the ground with its y along the effect's forward,
// pivot NearEdge, length 1, so it runs from the monster toward the target (the effect is turned
// to look at it).
#include "units/RangeEnemy.h"

class ArrowEnemy : public RangeEnemy {
public:
    void OnAniEvent_AttackBegin() override;
    void OnAniEvent_Attack() override;
    void BasicAttack() override;
};
