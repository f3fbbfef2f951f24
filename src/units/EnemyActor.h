#pragma once
// Base of every monster. A pooled monster template is rented by its MonsterSpec Name, placed,
// given its death callback and InitActor; from then on it runs by itself: the tick searches the
// nearest player-side actor, chases it with the path follower and attacks in range. Shared here:
// stats from the spec row, the hit punch and damage number, the boss HP report, and dying (key
// and jewel drops, the death state, the death callback). The kinds add only their attacks.
//
// Drops: the key rents "Drop_Key"; the jewel rents its own entry "Drop_Jewel", whose template's
// CurrencyGet has _type Jewel. A separate entry keeps the picked-up currency on the drop's own
// template instead of depending on the _type set on "Drop_Key" (content must serve both).
#include <optional>
#include <string>

#include "actors/Actor.h"
#include "engine/core/Math.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Tween.h"

class VfxEffect;
namespace qm {
class SkinnedMeshRenderer;
}

class EnemyActor : public Actor {
public:
    // EffectPool entries of the two currency drops.
    static constexpr const char* kKeyDropName = "Drop_Key";
    static constexpr const char* kJewelDropName = "Drop_Jewel";

    float _experience = 30.f;  // carried by every monster; no battle logic reads it
    qm::Tween _hitSeq;         // the hit punch: built on the first hit, replayed on every later one
    qm::Handle<qm::SkinnedMeshRenderer> _renderer;  // body; ChangeTexture and freezing tint it
    qm::Handle<VfxEffect> _area;  // marker of the ranged attack under way; the actor manager returns it at death
    float _projectleSpeed = 0.f;  // from the spec row
    std::string _sound;           // played by OnSound; empty means none
    // Raised by every monster's hit with the attacker and the HP it took: the battle's damage
    // tally for whoever keeps one (none in the battle itself).
    static inline qm::Delegate<void(Actor*, float)> DamageEventHandler;

    void visit(qm::FieldVisitor& v) override;

    // Stats from the MonsterSpec row of _idx, then the Actor set-up (full HP, Idle).
    void InitActor() override;

protected:
    // The state loop: Idle and BeginMove search (BeginMove also steps SetMove); other states
    // are driven by animation events and routines.
    void Tick() override;

public:
    // False when already dead; true otherwise (also when immortal and nothing is taken).
    bool BeHit(float damage, Actor* attacker) override;
    // Straight toward _destPosition, only for a monster without a path follower.
    void SetMove() override;
    void LookTarget() override;
    // Targets the nearest living player-side actor; attacks when its stopping point is within
    // _attackRange on the ground plane, otherwise chases it.
    void SetSearchActor() override;

    virtual void OnSound();

    // A damage number one unit above the monster's feet.
    void DamageText(float damage, float size, std::optional<qm::Color> color = std::nullopt);
    void CreateDamageText(qm::Vec3 position, const std::string& message, float size,
                          std::optional<qm::Color> color = std::nullopt);
    void DropKey();
    void DropJewel();

    // Scene bindings; no battle logic calls them.
    void SlowOn();
    void SlowFalse();
    qm::Routine SlowMove(float timer);
    void ChangeTexture();

private:
    void SpawnDrop(const char* poolName);
};
