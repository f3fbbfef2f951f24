#include "projectiles/FollowBullet.h"

#include "engine/content/ComponentRegistry.h"

QM_REGISTER_COMPONENT(FollowBullet);
