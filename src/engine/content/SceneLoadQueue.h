#pragma once
// Runs background scene loads on the main loop, one step of work per frame at the end of the
// frame. Loads run one after another in request order: a load held back by
// allowSceneActivation keeps the ones behind it waiting.
#include <deque>
#include <memory>

#include "engine/scene/System.h"

namespace qm {

class AsyncSceneLoad;

class SceneLoadQueue final : public System {
public:
    void Enqueue(std::shared_ptr<AsyncSceneLoad> load);
    bool Empty() const { return queue_.empty(); }
    void FrameEnd() override;

private:
    std::deque<std::shared_ptr<AsyncSceneLoad>> queue_;
};

}  // namespace qm
