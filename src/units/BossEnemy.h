#pragma once
// What the two bosses (RockEnemy, DragonEnemy) share on top of the ranged monster: a skill on a
// timer and the skill cycle it drives. The tick runs the monster loop and then the skill timer;
// at _maxSkillTimer the skill routine enters Skill (the "Skill" animation), whose events drive
// the boss: skill-begin sets _isSkillOn and stops it moving, the kind's skill event acts and
// starts a routine that after a while requests "SkillEnd", whose skill-end event clears
// _isSkillOn, lets it move again and returns it to Idle with the attack pause running.
// Attack events that arrive while _isSkillOn is set release nothing.
//
// Bosses carry _unitType Boss on their templates: they report their HP to the HUD's boss bar
// per hit and at death (EnemyActor), always drop a key, and ignore knockback (Actor).
#include "engine/routines/Routine.h"
#include "units/RangeEnemy.h"

class BossEnemy : public RangeEnemy {
public:
    qm::RoutineHandle _archerMainAttack;  // nothing starts a routine into it; stays none
    bool _isSkillOn = false;              // from the skill-begin event to the skill-end event

    void InitActor() override;

protected:
    void Tick() override;

public:
    // Only without a path follower, and never while the skill is on.
    void SetMove() override;
    void OnAniEvent_SkillEnd() override;
    // Enters Skill; nothing more (a restart while in Skill changes nothing).
    qm::Routine OnSkill() override;

protected:
    // Waits `seconds` of game time, then requests the animation state "SkillEnd".
    qm::Routine SkillEndAfter(float seconds);
    void SetPathMove(bool on);
};
