#pragma once
// A damage zone on an object with a trigger volume (a hero's flame, a laser, a shock wave, a
// meteor, a tornado). Whoever owns the object initialises it with the actor it fights for and an
// attack power (0: that actor's attack power at that moment). An entry zone hits every actor of
// another alliance once per entry (and may freeze it: _type IceWave); a damage-over-time zone
// (_isDotDamage) hits the actors inside at _maxTimer intervals of one clock shared by the whole
// zone, which advances once per reported overlap: n enemies inside run it n times as fast and
// take turns. Any entry makes the clock due, so the next reported overlap is hit at once.
#include <string>

#include "abilities/StateEffectType.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class Actor;

class TiggerEffect : public qm::Component {
public:
    static constexpr float kMinTimer = 0.1f;  // CoolDown never goes below this interval
    static constexpr float kTimerSlack = 1e-4f;  // rounding allowed when the interval clock is due

    StateEffectType _type = StateEffectType::None;  // status applied on an entry hit
    bool _isDotDamage = false;
    float _maxTimer = 0.1f;    // interval of a damage-over-time zone
    float _attackPower = 0.f;  // damage per hit
    float _stateTime = 0.2f;   // duration of the status applied on entry
    qm::Handle<Actor> _myActor;
    float _timer = 0.f;  // survives deactivation
    std::string _hitEffectName;  // EffectPool entry shown at each victim; "" none
    bool _isRot = false;         // turn the hit effect by a random angle about y

    void visit(qm::FieldVisitor& v) override;

    void Init(Actor* actor, float attackPower);
    void OnTriggerEnter(qm::Collider& other) override;
    void OnTriggerStay(qm::Collider& other) override;
    void State(Actor* actor);
    void HitEffect(qm::Vec3 target);
    void CoolDown(float value);

private:
    // The actor on the other collider's own object when it is an enemy of _myActor, else none.
    Actor* EnemyOn(qm::Collider& other) const;
};
