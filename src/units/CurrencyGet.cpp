#include "units/CurrencyGet.h"

#include "actors/Actor.h"
#include "battle/ActorManager.h"
#include "battle/InGameManager.h"
#include "core/EffectPool.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Time.h"

QM_REGISTER_COMPONENT(CurrencyGet);

void CurrencyGet::visit(qm::FieldVisitor& v) {
    VfxEffect::visit(v);
    v.Enum("_type", _type, kCurrenyTypeNames);
}

void CurrencyGet::Tick() {
    VfxEffect::Tick();
    // A drop whose lifetime just sent it back to the pool is gone uncollected: it must not be
    // counted (or returned a second time) by the follow step of the same tick.
    if (!gameObject().activeInHierarchy()) return;
    ActorManager* manager = ActorManager::Instance();
    Follow(manager ? manager->_currentPlayer.Get() : nullptr);
}

void CurrencyGet::Follow(Actor* actor) {
    if (!actor) return;  // no main hero (the battle is over): the drop waits where it is
    const qm::Vec3 target = actor->transform().position();
    const qm::Vec3 direction = qm::Normalized(target - transform().position());
    transform().SetPosition(transform().position() + direction * 10.f * qm::Time::DeltaTime());
    if (qm::Distance(target, transform().position()) >= 1.f) return;
    if (InGameManager* director = InGameManager::Instance()) {
        if (_type == CurrenyType::Jewel) director->_jewelCount += 1;
        else director->_keyCount += 1;
    }
    EffectPool::Instance()->ReturnObject(this);
}
