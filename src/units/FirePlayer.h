#pragma once
// "FIREBAT" (hero 1): fights through its flame zone, the inherited attack effect, which carries a
// damage-over-time trigger zone at the hero's attack power. As the main hero the flame is on
// while a target is known, standing or running, and the hero never enters an attack state; the
// animation shows "Attack_Idle" or "Attack_Run". Its skill calls the meteor shower.
#include "actors/PlayerActor.h"
#include "engine/routines/Routine.h"

class FirePlayer : public PlayerActor {
public:
    qm::RoutineHandle _fireAttack;  // nothing starts a routine into it

    void InitActor() override;
    void SetMove() override;
    void SetBeginAttack() override;
    void AttackStopCorutine() override;
    qm::Routine OnSkill() override;
};
