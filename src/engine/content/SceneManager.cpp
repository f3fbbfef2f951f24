/*
 * Loads scenes through an AsyncSceneLoad in one of two ways. LoadScene steps it to the end on the
 * spot and leaves only the activation for later, while LoadSceneAsync hands it to the world's
 * SceneLoadQueue.
 */
#include "engine/content/SceneManager.h"

#include <string>

#include "engine/content/ContentLoader.h"
#include "engine/content/SceneLoadQueue.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace qm {

std::shared_ptr<AsyncSceneLoad> SceneManager::Request(std::string_view name, LoadSceneMode mode) {
    std::optional<std::filesystem::path> file = ContentLoader::SceneFile(name);
    // Made even without a file, so callers get a load to query instead of null; Fail marks it
    // done, so the empty path is never read.
    auto load = std::make_shared<AsyncSceneLoad>(std::string(name), mode, file.value_or(std::filesystem::path()));
    if (!file) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded: there is no " +
                   (Files::ContentFolder() / "scenes" / (std::string(name) + ".json")).string());
        load->Fail();
    }
    return load;
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    std::shared_ptr<AsyncSceneLoad> load = Request(name, mode);
    while (!load->isDone() && !load->Built()) load->Advance();
    if (load->failed()) return false;
    // The lambda shares ownership, which keeps the load and its built objects alive until it runs.
    World::Current().AtEndOfFrame([load] { load->Activate(); });
    return true;
}

std::shared_ptr<AsyncSceneLoad> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    std::shared_ptr<AsyncSceneLoad> load = Request(name, mode);
    if (!load->isDone()) World::Current().GetSystem<SceneLoadQueue>().Enqueue(load);
    return load;
}

Scene* SceneManager::GetActiveScene() { return World::Current().activeScene(); }

}  // namespace qm
