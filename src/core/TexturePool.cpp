/*
 * Registers TexturePool as an engine component; its behaviour comes from ResourcePool<Texture>.
 */
#include "core/TexturePool.h"

#include "engine/scene/ComponentRegistry.h"

QM_REGISTER_COMPONENT(TexturePool);
