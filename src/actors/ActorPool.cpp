#include "actors/ActorPool.h"

#include "engine/content/ComponentRegistry.h"

QM_REGISTER_COMPONENT(ActorPool);
