#pragma once
// "BUMBER" (hero 6): lobs a mine at _endPos on each attack event; its skill moves it beside the
// party's spawn point and shields the crystal for 3 s.
#include <string>

#include "actors/PlayerActor.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Handle.h"

class MinePlayer : public PlayerActor {
public:
    static constexpr float kShieldSeconds = 3.f;

    qm::RoutineHandle _mineAttack;       // nothing starts a routine into it
    qm::Handle<qm::GameObject> _muzzle;  // not read
    std::string _projectileName;         // BulletPool key of the mine
    qm::Handle<qm::GameObject> _endPos;  // landing point carried with the hero

    void visit(qm::FieldVisitor& v) override;

    void SetBeginAttack() override;
    void OnAniEvent_AttackBegin() override;
    void OnAniEvent_Attack() override;
    // Does nothing: the hero stays in BeginAttack; its attack animation repeats the throws.
    void OnAniEvent_AttackEnd() override;
    qm::Routine OnSkill() override;

private:
    // Holds the crystal immortal for kShieldSeconds. Each use runs its own: the first to end
    // clears the immortality even while a later one still runs.
    static qm::Routine CristalShield(qm::Handle<Actor> cristal);
};
