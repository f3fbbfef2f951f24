#include "projectiles/IceBullet.h"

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
    Slow(actor);
}

void IceBullet::Slow(Actor* /*actor*/) {
    // StateEffectManager.AddEffect(actor, DeBuff, Ice, 1 s, no icon, no text, 0, 0, 0, 0,
    // isView true) belongs here once status effects (StateEffect) exist: move and animation
    // speed x 0.8 for a second, refreshed by each new hit.
}
