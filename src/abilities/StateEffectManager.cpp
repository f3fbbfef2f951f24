#include "abilities/StateEffectManager.h"

#include <algorithm>

#include "abilities/IceWave.h"
#include "abilities/Meteo.h"
#include "abilities/Slow.h"
#include "abilities/ThunderStroke.h"
#include "abilities/Tornado.h"
#include "actors/Actor.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Time.h"

QM_REGISTER_COMPONENT(StateEffectManager);

void StateEffectManager::visit(qm::FieldVisitor& v) { v.List("_effectInfo", _effectInfo); }

std::vector<StateEffectManager::Entry>::iterator StateEffectManager::FindEntry(const Actor* target) {
    if (!target) return _effects.end();
    return std::find_if(_effects.begin(), _effects.end(), [target](const Entry& e) { return e.actor.Get() == target; });
}

StateEffectManager::EffectList* StateEffectManager::FindList(const Actor* target) {
    auto it = FindEntry(target);
    return it == _effects.end() ? nullptr : it->list.get();
}

void StateEffectManager::DropList(const Actor* target) {
    auto it = FindEntry(target);
    if (it != _effects.end()) _effects.erase(it);
}

std::shared_ptr<StateEffect> StateEffectManager::GetStateEffect(StateEffectType state) {
    switch (state) {
        case StateEffectType::ThunderStroke: return std::make_shared<ThunderStroke>();
        case StateEffectType::Meteo: return std::make_shared<Meteo>();
        case StateEffectType::IceWave: return std::make_shared<IceWave>();
        case StateEffectType::Tornado: return std::make_shared<Tornado>();
        case StateEffectType::Ice: return std::make_shared<Slow>();
        default: return nullptr;
    }
}

void StateEffectManager::AddEffect(Actor* target, StateBuffType /*buffType*/, StateEffectType effectType,
                                   float duration, const Sprite& icon, const std::string& explanation, float val1,
                                   float val2, float val3, float val4, bool isView) {
    if (!target || target->IsDead()) return;
    // A list is made only for an effect that joins it: a request the factory cannot serve
    // (Poisoning, Burn) must not leave an empty list behind for every actor it touched.
    if (EffectList* running = FindList(target)) {
        for (const std::shared_ptr<StateEffect>& effect : *running) {
            if (effect->_type != effectType) continue;
            // A refresh restarts the time and replaces the first value only: effects never stack.
            effect->_buffType = StateBuffType::Buff;
            effect->_type = effectType;
            effect->_duration = duration;
            effect->_val1 = val1;
            effect->_icon = icon;
            effect->_explanation = explanation;
            effect->_isIconView = isView;
            effect->_timeTicker = duration;
            return;
        }
    }
    std::shared_ptr<StateEffect> effect = GetStateEffect(effectType);
    if (!effect) return;
    effect->_type = effectType;
    effect->_icon = icon;
    effect->_duration = duration;
    effect->_val1 = val1;
    effect->_val2 = val2;
    effect->_val3 = val3;
    effect->_val4 = val4;
    effect->StartEffect(target);
    // An effect may ask for its own removal while it begins (Meteo does), which can drop the
    // target's list. The effect still joins a list, a new one if need be, so that it is ticked
    // and ends by its time instead of sitting in a list nobody walks.
    if (!FindList(target)) _effects.push_back({qm::Handle<Actor>(target), std::make_shared<EffectList>()});
    FindList(target)->push_back(std::move(effect));
}

void StateEffectManager::AddEffect(Actor* /*target*/, StateEffect* /*effect*/) {}

void StateEffectManager::CheckStateCC(StateEffect& effect, StateEffectType /*state*/) {
    effect._timeTicker = effect._duration;
}

void StateEffectManager::RemoveEffect(Actor* target, StateEffect* effect) {
    auto it = FindEntry(target);
    if (it == _effects.end() || !effect) return;
    EffectList& list = *it->list;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]->_type != effect->_type) continue;
        // The first of the type decides that a match exists; the effect itself is what goes.
        auto self = std::find_if(list.begin(), list.end(), [effect](const auto& e) { return e.get() == effect; });
        if (self != list.end()) list.erase(self);
        break;
    }
    if (list.empty()) _effects.erase(it);
}

void StateEffectManager::ResetEffect(Actor* target) {
    EffectList* list = FindList(target);
    if (!list) return;
    for (const std::shared_ptr<StateEffect>& effect : *list) {
        if (effect->_buffType != StateBuffType::Buff) continue;
        if (effect->_type == StateEffectType::AttackSpeeUp || effect->_type == StateEffectType::AttackRangeUp) continue;
        effect->_timeTicker = effect->_duration;
    }
}

void StateEffectManager::levelUpBuff(Actor* target, int addedLevel) {
    EffectList* list = FindList(target);
    if (!list) return;
    for (const std::shared_ptr<StateEffect>& effect : *list)
        if (effect->_type == StateEffectType::AttackSpeeUp || effect->_type == StateEffectType::AttackRangeUp)
            effect->LevelOneUp(addedLevel);
}

void StateEffectManager::ClearEffect(Actor* target) {
    auto it = FindEntry(target);
    if (it == _effects.end()) return;
    std::shared_ptr<EffectList> list = it->list;  // kept while a finish runs
    for (size_t i = 0; i < list->size(); ++i) {
        std::shared_ptr<StateEffect> effect = (*list)[i];
        effect->FinishEffect();
    }
    DropList(target);
}

const StateEffectInfo* StateEffectManager::GetStateEffectInfo(StateEffectType type) const {
    for (const StateEffectInfo& info : _effectInfo)
        if (info._type == type) return &info;
    return nullptr;
}

void StateEffectManager::Tick() {
    if (_effects.empty()) return;
    const float dt = qm::Time::DeltaTime();
    _walk.clear();
    for (const Entry& entry : _effects) _walk.push_back(entry.list);
    for (const std::shared_ptr<EffectList>& list : _walk) {
        // By index against the current length: an effect that ends is removed at once, and the
        // one that moves into its place is first updated on the next frame.
        for (size_t i = 0; i < list->size(); ++i) {
            std::shared_ptr<StateEffect> effect = (*list)[i];  // alive through its own ending
            effect->UpdateEffect(dt);
        }
    }
    _walk.clear();
    // An actor destroyed behind the battle's back leaves a list nobody can end: drop it.
    std::erase_if(_effects, [](const Entry& e) { return !e.actor; });
}
