#pragma once
// Shared images by name (ResourcePool<Sprite>::Instance()).
#include "core/ResourcePool.h"
#include "core/Sprite.h"

class SpritePool : public ResourcePool<Sprite> {};
