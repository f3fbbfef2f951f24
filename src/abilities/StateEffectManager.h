#pragma once
// Keeps, for every actor that has status effects, the list of its running effects (in the order
// they were added), makes effects by type, refreshes an effect applied again and ticks them all
// once per frame in scaled time (a time scale of 0 stands them still).
//
// The actor -> list map is a vector of entries searched by actor: a battle has at most a few
// hundred actors with effects, and a vector reuses its storage where a node map would allocate
// for every newly affected actor. The tick walks a copy of the list pointers (kept in a reused
// buffer), so a list dropped during the walk stays alive until the walk is done. Dropped lists
// are kept, emptied, for the next newly affected actor, and effects are made with
// StateEffectAllocator, so a battle whose effects keep ending and starting again allocates
// nothing for them once warm.
#include <memory>
#include <string>
#include <vector>

#include "abilities/StateEffect.h"
#include "abilities/StateEffectInfo.h"
#include "abilities/StateEffectType.h"
#include "core/MonoSingleton.h"
#include "core/Sprite.h"
#include "engine/scene/Handle.h"

class Actor;

class StateEffectManager : public MonoSingleton<StateEffectManager> {
public:
    using EffectList = std::vector<std::shared_ptr<StateEffect>>;
    struct Entry {
        qm::Handle<Actor> actor;
        std::shared_ptr<EffectList> list;
    };

    std::vector<StateEffectInfo> _effectInfo;  // scene content
    std::vector<Entry> _effects;               // an actor has an entry only while it has a list

    void visit(qm::FieldVisitor& v) override;
    void Tick() override;

    // Applies a new effect or refreshes the first running one of the same type (time restarted,
    // _val1 replaced; Begin is not run again). buffType is accepted and not stored.
    void AddEffect(Actor* target, StateBuffType buffType, StateEffectType effectType, float duration,
                   const Sprite& icon, const std::string& explanation, float val1, float val2, float val3,
                   float val4, bool isView);
    void AddEffect(Actor* target, StateEffect* effect);  // does nothing
    void StartEffect(Actor* target, StateEffect& effect) { effect.StartEffect(target); }
    // The factory: a new effect for the types that have a class, otherwise none.
    static std::shared_ptr<StateEffect> GetStateEffect(StateEffectType state);
    void CheckStateCC(StateEffect& effect, StateEffectType state);
    void RemoveEffect(Actor* target, StateEffect* effect);
    void OnEndEffect(Actor* target, StateEffect* effect) { RemoveEffect(target, effect); }
    void ResetEffect(Actor* target);
    void levelUpBuff(Actor* target, int addedLevel);
    void ClearEffect(Actor* target);
    const StateEffectInfo* GetStateEffectInfo(StateEffectType type) const;

    // The running effects of `target`, or none when it has no list.
    EffectList* FindList(const Actor* target);

private:
    std::vector<Entry>::iterator FindEntry(const Actor* target);
    void DropList(const Actor* target);
    void DropEntry(std::vector<Entry>::iterator it);
    std::shared_ptr<EffectList> NewList();  // a kept list, or a new one

    std::vector<std::shared_ptr<EffectList>> _walk;        // the tick's copy of the lists
    std::vector<std::shared_ptr<EffectList>> _spareLists;  // dropped, emptied, kept for reuse
};
