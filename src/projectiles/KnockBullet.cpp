/*
 * Adds a push to the base contact hit.
 */
#include "projectiles/KnockBullet.h"

#include "actors/Actor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

QM_REGISTER_COMPONENT(KnockBullet);

void KnockBullet::OnTriggerEnter(qm::Collider& other) {
    Actor* actor = other.gameObject().GetComponent<Actor>();
    if (!actor || actor->_allianceType == _allianceType) return;
    actor->BeHit(_attackPower, _myActor.Get());
    // Pushed before OnFinish, while the shot still holds its place in flight: its position is the
    // origin of the push.
    actor->HitKnockback(transform().position(), 0.5f, false);
    OnFinish();
}
