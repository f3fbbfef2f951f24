#pragma once
// Pool of visual effects, HP bars, damage numbers and drops. Adds nothing to ObjectPool; its
// Instance() is ObjectPool<VfxEffect>::Instance().
#include "core/ObjectPool.h"
#include "core/VfxEffect.h"

class EffectPool : public ObjectPool<VfxEffect> {};
