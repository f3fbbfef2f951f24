#include "abilities/StateEffectManager.h"

#include <algorithm>

#include "abilities/IceWave.h"
#include "abilities/Meteo.h"
#include "abilities/Slow.h"
#include "abilities/StateEffectAllocator.h"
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
    if (it != _effects.end()) DropEntry(it);
}

void StateEffectManager::DropEntry(std::vector<Entry>::iterator it) {
    // Emptied and kept with its storage for the next newly affected actor. A tick walking it
    // still holds it and finds it empty.
    std::shared_ptr<EffectList> list = std::move(it->list);
    _effects.erase(it);
    list->clear();
    _spareLists.push_back(std::move(list));
}

std::shared_ptr<StateEffectManager::EffectList> StateEffectManager::NewList() {
    // Not one a running tick still walks: an effect started during the walk waits for the next
    // frame, as it would in a list of its own.
    for (size_t i = _spareLists.size(); i-- > 0;) {
        if (_spareLists[i].use_count() != 1) continue;
        std::shared_ptr<EffectList> list = std::move(_spareLists[i]);
        _spareLists.erase(_spareLists.begin() + static_cast<std::ptrdiff_t>(i));
        return list;
    }
    // A new list: room for every list there now is wherever one may sit (an entry, the spares,
    // the tick's copy), so a crowd's lists dropping or walked at a new peak grow nothing.
    const size_t lists = _effects.size() + _spareLists.size() + 1;
    if (_spareLists.capacity() < lists) {
        const size_t room = std::max<size_t>(16, 2 * lists);
        _effects.reserve(room);
        _spareLists.reserve(room);
        _walk.reserve(room);
    }
    // Room for a few effects at once from the start: a list that grew one by one would allocate
    // again each time a reused list met a second or third effect for the first time.
    auto list = std::make_shared<EffectList>();
    list->reserve(4);
    return list;
}

namespace {
template <class T>
std::shared_ptr<StateEffect> Make() {
    return std::allocate_shared<T>(StateEffectAllocator<T>());
}
}  // namespace

std::shared_ptr<StateEffect> StateEffectManager::GetStateEffect(StateEffectType state) {
    switch (state) {
        case StateEffectType::ThunderStroke: return Make<ThunderStroke>();
        case StateEffectType::Meteo: return Make<Meteo>();
        case StateEffectType::IceWave: return Make<IceWave>();
        case StateEffectType::Tornado: return Make<Tornado>();
        case StateEffectType::Ice: return Make<Slow>();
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
    if (!FindList(target)) _effects.push_back({qm::Handle<Actor>(target), NewList()});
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
    if (list.empty()) DropEntry(it);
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
    for (size_t i = _effects.size(); i-- > 0;)
        if (!_effects[i].actor) DropEntry(_effects.begin() + static_cast<std::ptrdiff_t>(i));
}
