/*
 * Registers the effect pool as a component; its pooling is inherited.
 */
#include "core/EffectPool.h"

#include "engine/scene/ComponentRegistry.h"

QM_REGISTER_COMPONENT(EffectPool);
