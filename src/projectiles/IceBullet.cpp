/*
 * Repeats the base contact test instead of calling the base, because the touched actor is needed
 * again for the slow.
 */
#include "projectiles/IceBullet.h"

#include "abilities/StateEffectManager.h"
#include "actors/Actor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

QM_REGISTER_COMPONENT(IceBullet);

void IceBullet::OnTriggerEnter(qm::Collider& other) {
    Actor* actor = other.gameObject().GetComponent<Actor>();
    if (!actor || actor->_allianceType == _allianceType) return;
    actor->BeHit(_attackPower, _myActor.Get());
    OnFinish();
    // Slow works on the touched actor, not _target, and reads no field of the bullet, so it can
    // follow the return to the pool.
    Slow(actor);
}

void IceBullet::Slow(Actor* actor) {
    // Move and animation speed x 0.8 for a second, refreshed by each new hit.
    if (StateEffectManager* manager = StateEffectManager::Instance())
        manager->AddEffect(actor, StateBuffType::DeBuff, StateEffectType::Ice, 1.f, Sprite{}, std::string(), 0.f,
                           0.f, 0.f, 0.f, true);
}
