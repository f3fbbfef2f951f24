#include "projectiles/BulletPool.h"

#include "engine/content/ComponentRegistry.h"

QM_REGISTER_COMPONENT(BulletPool);
