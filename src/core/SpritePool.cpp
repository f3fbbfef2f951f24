#include "core/SpritePool.h"

#include "engine/content/ComponentRegistry.h"

QM_REGISTER_COMPONENT(SpritePool);
