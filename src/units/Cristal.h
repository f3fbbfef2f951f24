#pragma once
// The crystal the heroes defend: a player-side Actor placed in the battle scene (never pooled,
// never initialised by InitActor). 2000 HP from on-start; a hit shakes it and the HUD's stone
// image; at 0 HP it breaks (looks switched, HP bar returned, death callback, _childObj hidden).
#include <vector>

#include "actors/Actor.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Tween.h"

class Cristal : public Actor {
public:
    static constexpr float kStartHp = 2000.f;

    qm::Tween _hitShake;     // shake of the crystal; built on the first hit, restarted afterwards
    qm::Tween _hitImgShake;  // shake of MNUi._shackStone, built and restarted with _hitShake
    std::vector<qm::Handle<qm::GameObject>> _hitEffect;  // [0] intact look, [1] broken look
    qm::Handle<qm::GameObject> _childObj;                // hidden at the break

    // The crystal standing in this battle: the actor manager's first player-side entry while it
    // is the crystal; none once it has broken (the entry then is a hero) or without a manager.
    static Actor* Find();

    void visit(qm::FieldVisitor& v) override;
    void OnStart() override;
    void PhysicsTick() override;

    bool BeHit(float damage, Actor* attacker) override;
    // "UIPlayerHp" at scale 0.8, placed 7 above the crystal's ground point.
    void CreateHp() override;

protected:
    void FollowHp() override;

private:
    void Break();
};
