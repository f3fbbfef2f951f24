#include "app/SceneStart.h"

#include <cstdio>

#include "data/DBManager.h"
#include "data/SpecManager.h"
#include "engine/content/SceneManager.h"
#include "engine/scene/World.h"
#include "lobby/CharacterManager.h"

bool StartScene(qm::World& world, const std::string& name) {
    (void)world;  // scene loads act on the current world, which `world` is
    SpecManager::Instance();
    DBManager::Instance();
    // No lobby has chosen a hero: the battle's actor manager then fields hero 1.
    CharacterManager::BuildCharacterRecords();
    if (!qm::SceneManager::LoadScene(name)) {
        std::fprintf(stderr, "quillmere: the scene '%s' did not load (see the log above)\n", name.c_str());
        return false;
    }
    return true;
}
