#pragma once
// Shared textures by name (ResourcePool<Texture>::Instance()).
#include "core/ResourcePool.h"
#include "core/Texture.h"

class TexturePool : public ResourcePool<Texture> {};
