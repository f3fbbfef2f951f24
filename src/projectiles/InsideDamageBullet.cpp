/*
 * Turns lasting contact into repeated burn requests: each stay callback that finds an opposing
 * actor passes it to SetDamage.
 */
#include "projectiles/InsideDamageBullet.h"

#include "abilities/StateEffectManager.h"
#include "actors/Actor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

QM_REGISTER_COMPONENT(InsideDamageBullet);

// Empty because the base version would hit and finish the bullet at the first touch.
void InsideDamageBullet::OnTriggerEnter(qm::Collider& /*other*/) {}

void InsideDamageBullet::OnTriggerStay(qm::Collider& other) {
    Actor* actor = other.gameObject().GetComponent<Actor>();
    // No OnFinish here, so one zone can serve several actors until its clock runs out.
    if (actor && actor->_allianceType != _allianceType) SetDamage(actor);
}

void InsideDamageBullet::Fire(qm::Vec3 /*v*/) {}

void InsideDamageBullet::SetDamage(Actor* target) {
    // Burn has no effect class, so the manager makes nothing of the request.
    if (StateEffectManager* manager = StateEffectManager::Instance())
        manager->AddEffect(target, StateBuffType::DeBuff, StateEffectType::Burn, 1.f, Sprite{}, std::string(),
                           _attackPower, 0.f, 0.f, 0.f, true);
}
