#pragma once
// The pool of heroes and monsters, keyed by the spec row's Name (HeroSpec or MonsterSpec).
#include "actors/Actor.h"
#include "core/ObjectPool.h"

class ActorPool : public ObjectPool<Actor> {};
