/*
 * The destructor is defined where GameObject is complete, as unique_ptr requires.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/GameObject.h"

namespace qm {
Scene::~Scene() = default;
}  // namespace qm
