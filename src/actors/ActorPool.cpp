/*
 * Registers the actor pool as a component; ObjectPool supplies its behaviour.
 */
#include "actors/ActorPool.h"

#include "engine/scene/ComponentRegistry.h"

QM_REGISTER_COMPONENT(ActorPool);
