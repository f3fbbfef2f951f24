#pragma once
// Straight shot after a warning line: the attack-begin event lays "LineArea" from the monster
// toward the target and grows it; the attack event shoots at where the target is then and
// returns the line.
//
// "LineArea" content: our sprites lie flat on their object's x-z plane and run along local z, so
// the line's length axis is z. The logic sets the sprite object's local scale to (1, 1, 0) and
// grows its z to 13 in 0.5 s; the sprite child must lie flat (no rotation), pivot NearEdge,
// length 1, so it runs from the monster toward the target (the effect is turned to look at it).
#include "units/RangeEnemy.h"

class ArrowEnemy : public RangeEnemy {
public:
    void OnAniEvent_AttackBegin() override;
    void OnAniEvent_Attack() override;
    void BasicAttack() override;
};
