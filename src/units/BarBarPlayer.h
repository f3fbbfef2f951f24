#pragma once
// "BABARIAN" (hero 3): a spin that hits every enemy within the attack range five times a second
// for the full attack power, started on entering BeginAttack and kept running through later
// states until the hero loses its target while moving (or at the next pass once it has died or
// is dashing). Its attack effect shows the spin; its scale follows the attack range. Its skill
// calls the tornado ring.
#include <vector>

#include "actors/PlayerActor.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Handle.h"

class BarBarPlayer : public PlayerActor {
public:
    static constexpr float kSpinInterval = 0.2f;
    static constexpr float kKnockbackPower = 0.3f;

    qm::RoutineHandle _barbarianAttack;  // the running spin, or none

    void SetMove() override;
    void SetBeginAttack() override;
    void OnAniEvent_AttackBegin() override {}  // the spin deals all damage
    void OnAniEvent_Attack() override {}
    void AttackStopCorutine() override;
    qm::Routine OnSkill() override;
    void AttackPowerRangeUp(float value, int level) override;

    qm::Routine BarbarianAttack();

private:
    std::vector<qm::Handle<Actor>> _spinTargets;  // one pass's list, reused
};
