/*
 * Replaces the contact hit with a test of two tags; the arc and the clock are inherited.
 */
#include "projectiles/ParabolaShell.h"

#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

QM_REGISTER_COMPONENT(ParabolaShell);

void ParabolaShell::OnTriggerEnter(qm::Collider& other) {
    const qm::GameObject& o = other.gameObject();
    if (o.CompareTag("Wall") || o.CompareTag("Obstacle")) OnFinish();
}
