#pragma once
// Lobbed shell at the spot marked at the attack-begin event, even if the target has moved on;
// the shell takes the marker and returns it when it finishes.
#include "units/RangeEnemy.h"

class ParabolaEnemy : public RangeEnemy {
public:
    void BasicAttack() override;
};
