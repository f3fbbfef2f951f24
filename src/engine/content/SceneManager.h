#pragma once
// Scene loading on the current world. Scenes are content files (content/scenes/NAME.json).
//  - LoadScene builds the scene at once and puts it in place at the end of the current frame
//    (at once outside a frame). Single mode unloads every other scene, which destroys their
//    objects; objects in the persistent scene survive.
//  - LoadSceneAsync builds it over the following frames; see AsyncSceneLoad.
// An unknown or bad scene logs an error and the current scene stays.
#include <memory>
#include <string_view>

#include "engine/content/AsyncSceneLoad.h"
#include "engine/content/LoadSceneMode.h"

namespace qm {

class Scene;

class SceneManager {
public:
    // False (error logged) when the scene is unknown or its file is bad.
    static bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Never null; a failed load is done at once with failed() true.
    static std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static Scene* GetActiveScene();

private:
    static std::shared_ptr<AsyncSceneLoad> Request(std::string_view name, LoadSceneMode mode);
};

}  // namespace qm
