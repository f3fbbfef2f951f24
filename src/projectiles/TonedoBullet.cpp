/*
 * Contact with a collider does nothing here, so it cannot end the shot.
 */
#include "projectiles/TonedoBullet.h"

#include "engine/scene/ComponentRegistry.h"

QM_REGISTER_COMPONENT(TonedoBullet);

void TonedoBullet::OnTriggerEnter(qm::Collider& /*other*/) {}
