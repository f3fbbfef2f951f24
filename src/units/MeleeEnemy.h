#pragma once
// A monster that hits through a weapon volume (switched by the weapon's own animation events);
// its attack event only plays the monster's sound.
#include "units/EnemyActor.h"

class MeleeEnemy : public EnemyActor {
public:
    void OnAniEvent_Attack() override;
};
