/*
 * Starts the runner's thunder chain for any bound target, then rents and parents a range visual if
 * that target is a hero; the end returns the visual to the pool and stops the chain.
 */
#include "abilities/ThunderStroke.h"

#include "abilities/ActorActiveAbility.h"
#include "actors/PlayerActor.h"
#include "core/EffectPool.h"
#include "core/VfxEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void ThunderStroke::BeginEffect() {
    if (!BindRunner()) return;
    ActorActiveAbility& runner = *ability.Get();
    // A _val1 of 150 is handed on as a ratio of 1.5.
    SetActive(*runner.Host(), runner.DropThounder(_val2, _val1 * 0.01f, _val3, _val4));
    _playActor.Reset(dynamic_cast<PlayerActor*>(Target()));
    PlayerActor* hero = _playActor.Get();
    if (!hero) return;
    VfxEffect* range = hero->CreateAttackEffect(qm::Vec3(0.f), "LightingRange");
    if (!range) return;
    range->duration = _duration;
    range->gameObject().SetParent(hero->_effectPosParent.Get(), false);
    range->transform().SetLocalPosition(qm::Vec3(0.f));
    range->transform().SetLocalScale(qm::Vec3(10.f));
    // Init runs once the duration and the parent are set.
    range->Init();
    effect.Reset(range);
}

void ThunderStroke::FinishEffect() {
    if (VfxEffect* range = effect.Get()) {
        if (auto* pool = EffectPool::Instance()) pool->ReturnObject(range);
    }
    StopActive();
}
