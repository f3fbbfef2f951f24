#include "engine/content/SceneLoadQueue.h"

#include <cstdio>
#include <string>

#include "engine/content/AsyncSceneLoad.h"
#include "engine/core/Log.h"

namespace qm {

namespace {
double Milliseconds(std::chrono::nanoseconds t) {
    return std::chrono::duration<double, std::milli>(t).count();
}
}  // namespace

void SceneLoadQueue::Enqueue(std::shared_ptr<AsyncSceneLoad> load) { queue_.push_back(std::move(load)); }

void SceneLoadQueue::FrameEnd() {
    while (!queue_.empty() && queue_.front()->isDone()) queue_.pop_front();
    if (queue_.empty()) return;
    // Held while activating: hooks of the new scene may queue further loads.
    std::shared_ptr<AsyncSceneLoad> load = queue_.front();
    if (!load->Built()) {
        Build(*load);
    } else if (load->allowSceneActivation) {
        Activate(*load);
    }
    if (load->isDone()) queue_.pop_front();  // new loads only ever join at the back
}

void SceneLoadQueue::Build(AsyncSceneLoad& load) {
    const TimePoint start = clock_();
    TimePoint now = start;
    do {
        load.Advance();
        now = clock_();
    } while (!load.isDone() && !load.Built() && now - start < budget_);
    ++load.buildFrames_;
    load.buildTime_ += now - start;
}

void SceneLoadQueue::Activate(AsyncSceneLoad& load) {
    const TimePoint start = clock_();
    load.Activate();
    // One line per background load: how long it kept the frames busy, in the window's terms.
    char line[160];
    std::snprintf(line, sizeof line, "built in %d frame%s (%.1f ms of building), activated in %.1f ms",
                  load.buildFrames_, load.buildFrames_ == 1 ? "" : "s", Milliseconds(load.buildTime_),
                  Milliseconds(clock_() - start));
    Log::Info("Scene '" + load.sceneName() + "' loaded in the background: " + line);
}

}  // namespace qm
