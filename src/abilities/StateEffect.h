#pragma once
// A timed buff or debuff on one actor: a plain object owned by the status-effect manager's list
// for that actor. StartEffect applies it (BeginEffect), UpdateEffect counts its time down in
// scaled time and ends it (EndEffect: FinishEffect undoes what Begin did, then the manager drops
// it). A second request of the same type only restarts the time (StateEffectManager::AddEffect).
#include <limits>
#include <string>
#include <vector>

#include "abilities/StateEffectType.h"
#include "core/Sprite.h"
#include "engine/core/Math.h"
#include "engine/scene/Delegate.h"
#include "engine/scene/Handle.h"

class Actor;
namespace qm {
class GameObject;
}

class StateEffect {
public:
    virtual ~StateEffect() = default;

    int _skillIdx = 0;  // not read
    qm::Delegate<void(Actor*, StateEffect*)> StartEffectHandler;  // raised at the end of StartEffect
    qm::Delegate<void(Actor*, StateEffect*)> EndEffectHandler;    // nothing raises it
    StateBuffType _buffType = StateBuffType::Buff;
    StateEffectType _type = StateEffectType::None;  // the key of refreshing
    qm::Handle<Actor> _owner;                       // not read
    float _duration = 0.f;                          // seconds of one run
    float _val1 = 0.f;
    float _val2 = 0.f;
    float _val3 = 0.f;
    float _val4 = 0.f;
    std::vector<StateEffect*> _identicalEffect;  // filled by Add; not read
    bool _isStarted = false;                     // between StartEffect and EndEffect
    float _timeTicker = 0.f;                     // seconds left
    qm::Handle<Actor> _target;
    qm::Handle<qm::GameObject> _goEffect;  // the visual made by CreateEffect
    bool _isFinished = false;
    int min = 0;  // not read
    int sec = 0;  // not read
    Sprite _icon;
    std::string _explanation;
    int _lv = 1;
    int _maxLv = 0;  // not read
    float _currentMaxTime = std::numeric_limits<float>::max();
    float _prevMaxTime = std::numeric_limits<float>::max();
    float _maxTime = std::numeric_limits<float>::max();
    bool _isIconView = true;

    void StartEffect(Actor* target);
    void EndEffect(Actor* target);

    virtual void BeginEffect() {}
    virtual void ProcessEffect() {}
    virtual void FinishEffect();
    virtual void Add(StateEffect* effect) { _identicalEffect.push_back(effect); }
    virtual void UpdateEffect(float deltaTime);
    virtual qm::GameObject* CreateEffect(const std::string& name, qm::Vec3 createPos);
    virtual void LevelCheck() {}
    virtual void LevelOneUp(int /*addedLevel*/) {}

    void ViewExplanation() {}
    void TextTimer(float /*timeTicker*/) {}

protected:
    Actor* Target() const;
    // The speed a slow or a stun works on: the follower's when the actor has one (monsters, sub
    // heroes: they walk at it), else the actor's own.
    static float& MoveSpeedOf(Actor& actor);
};
