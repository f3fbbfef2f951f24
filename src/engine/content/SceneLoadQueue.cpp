#include "engine/content/SceneLoadQueue.h"

#include "engine/content/AsyncSceneLoad.h"

namespace qm {

void SceneLoadQueue::Enqueue(std::shared_ptr<AsyncSceneLoad> load) { queue_.push_back(std::move(load)); }

void SceneLoadQueue::FrameEnd() {
    while (!queue_.empty() && queue_.front()->isDone()) queue_.pop_front();
    if (queue_.empty()) return;
    // Held while activating: hooks of the new scene may queue further loads.
    std::shared_ptr<AsyncSceneLoad> load = queue_.front();
    if (!load->Built()) {
        load->Advance();
    } else if (load->allowSceneActivation) {
        load->Activate();
    }
    if (load->isDone()) queue_.pop_front();  // new loads only ever join at the back
}

}  // namespace qm
