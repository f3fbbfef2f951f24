/*
 * Registers the component; flight, contact and ending are all inherited.
 */
#include "projectiles/FollowBullet.h"

#include "engine/scene/ComponentRegistry.h"

QM_REGISTER_COMPONENT(FollowBullet);
