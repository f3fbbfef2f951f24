/*
 * Registers SpritePool as an engine component; its behaviour comes from ResourcePool<Sprite>.
 */
#include "core/SpritePool.h"

#include "engine/scene/ComponentRegistry.h"

QM_REGISTER_COMPONENT(SpritePool);
