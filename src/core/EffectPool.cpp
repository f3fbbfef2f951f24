#include "core/EffectPool.h"

#include "engine/content/ComponentRegistry.h"

QM_REGISTER_COMPONENT(EffectPool);
