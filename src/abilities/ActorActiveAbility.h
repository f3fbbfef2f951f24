#pragma once
// Runs the big area abilities as routines for one actor (_actor): the fire hero's meteor shower,
// the barbarian's tornado ring and the thunder chain a ThunderStroke effect keeps going. Every
// Init and every meteor shower sets the actor anew; routines that run at the same time share it
// (and _startEffect), so a later cast replaces both.
//
// Meteors and tornadoes hurt through their own trigger zones (TiggerEffect), initialised with
// the caster and attack power 0, so each deals the caster's attack power of the moment it was
// made. The meteor and tornado templates must carry a zone.
//
// SetWeaponShoot, ShockWave and PoisonNoba only wait, and AttackPowerUp does nothing: what they
// should do has not been designed yet.
#include <array>
#include <string>
#include <vector>

#include "core/MonoSingleton.h"
#include "engine/core/Math.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Handle.h"

class Actor;
class VfxEffect;

class ActorActiveAbility : public MonoSingleton<ActorActiveAbility> {
public:
    static constexpr int kMeteorCount = 10;
    static constexpr float kMeteorFirstDelay = 0.5f;  // from the cast to the first meteor
    static constexpr float kMeteorInterval = 0.2f;    // between meteors
    static constexpr float kMeteorFall = 0.7f;        // from appearing to landing
    static constexpr float kMeteorRadius = 15.f;      // landing points around the caster
    static constexpr float kTornadoRingRadius = 5.f;
    static constexpr float kThunderRange = 10.f;
    static constexpr float kThunderStrikeGap = 0.2f;  // between strikes of one pass

    qm::Handle<Actor> _actor;
    std::vector<int> _skillAcive;              // not read
    std::vector<std::string> _skillAciveName;  // not read
    std::string _posionNobaProjectile;  // content, not read
    std::string _posionNobaSFX;
    std::string _thunderStrokeSFX;
    std::string _shockWaveSFX;
    std::string _tornadoSFX;
    std::string _throwWeponSFX;
    std::string _fireWalkSFX;
    std::array<qm::Vec3, 6> _vecStoneWayPoint{};  // ring points of the last tornado cast
    qm::Handle<VfxEffect> _startEffect;           // at the caster during a meteor shower

    void visit(qm::FieldVisitor& v) override;

    void Init(Actor* actor);
    // Host of the runner's own routines (the runner itself once Init ran).
    qm::Component* Host() const { return _host.Get(); }

    // The shower's opener, started on the caster: the cast effect, then SencondEffect on the
    // runner around the caster's position. power is not used.
    qm::Routine Meteo(Actor* actor, float power);
    // Ten meteors around `actor` (a point): the first after 0.5 s, then one every 0.2 s; each
    // falls for 0.7 s onto a point within 15 units and lands with an impact.
    qm::Routine SencondEffect(qm::Vec3 actor, float power);
    // Six tornado shots from the caster, one unit up, out along the ring points of radius 5.
    qm::Routine Tornado(Actor* actor, float power);
    // Strikes every enemy within 10 units of _actor in turn (0.2 s apart) for its attack power
    // × attackRatio, waits `delay` and starts again, until stopped. range, sturnTime not used.
    qm::Routine DropThounder(float delay, float attackRatio, float range, float sturnTime);

    void SetStoenMovePoint(qm::Vec3 pos, float radius);
    qm::Vec3 StoneCircle(qm::Vec3 center, float radius, int i) const;

    qm::Routine SetWeaponShoot(float delay, float attackPowerRatio);
    qm::Routine ShockWave(float delay, float attackRatio, float range, float knockbackDistance);
    qm::Routine PoisonNoba(float delay, float dotDamageRatio, float range, float duration);
    void AttackPowerUp() {}

private:
    void LandMeteor(qm::Vec3 end);
    qm::Handle<qm::Component> _host;
};
