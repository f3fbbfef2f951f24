#include "units/MeleeEnemy.h"

#include "engine/scene/ComponentRegistry.h"

QM_REGISTER_COMPONENT(MeleeEnemy);

void MeleeEnemy::OnAniEvent_Attack() {
    // The damage comes from the weapon volume, which the same event switches on.
    EnemyActor::OnAniEvent_Attack();
    OnSound();
}
