#include "app/SceneStart.h"

#include <cstdio>

#include "engine/content/SceneManager.h"
#include "engine/scene/World.h"

bool StartScene(qm::World& world, const std::string& name) {
    (void)world;  // scene loads act on the current world, which `world` is
    if (!qm::SceneManager::LoadScene(name)) {
        std::fprintf(stderr, "quillmere: the scene '%s' did not load (see the log above)\n", name.c_str());
        return false;
    }
    return true;
}
