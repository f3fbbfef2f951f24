#include "core/TexturePool.h"

#include "engine/content/ComponentRegistry.h"

QM_REGISTER_COMPONENT(TexturePool);
