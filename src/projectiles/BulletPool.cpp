/*
 * Registers the pool as a component; its behaviour comes from the ObjectPool template.
 */
#include "projectiles/BulletPool.h"

#include "engine/scene/ComponentRegistry.h"

QM_REGISTER_COMPONENT(BulletPool);
