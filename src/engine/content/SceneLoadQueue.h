#pragma once
// Runs background scene loads on the main loop at the end of each frame. Each frame the front
// load takes as many steps of building as fit in the frame budget (always at least one), so a
// scene of many small steps builds in a few frames instead of one frame per step, and a step
// that runs long still hands the frame back after it. Activation (the objects placed and their
// creation hooks run: pools fill there) gets a frame of its own, the frame after the last step.
// Loads run one after another in request order: a load held back by allowSceneActivation keeps
// the ones behind it waiting.
#include <chrono>
#include <deque>
#include <functional>
#include <memory>

#include "engine/scene/System.h"

namespace qm {

class AsyncSceneLoad;

class SceneLoadQueue final : public System {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    // 4 ms of building a frame: at 60 frames a second a frame has 16.7 ms, and the frame that
    // shows the loading panel (or the scene still playing) keeps the rest, so no frame is missed.
    static constexpr std::chrono::nanoseconds kDefaultFrameBudget = std::chrono::milliseconds(4);

    void Enqueue(std::shared_ptr<AsyncSceneLoad> load);
    bool Empty() const { return queue_.empty(); }
    void FrameEnd() override;

    // Zero or less: one step a frame.
    void SetFrameBudget(std::chrono::nanoseconds budget) { budget_ = budget; }
    std::chrono::nanoseconds frameBudget() const { return budget_; }
    // The clock the budget is measured on (tests give one of their own).
    void SetClock(std::function<TimePoint()> clock) { clock_ = std::move(clock); }

private:
    void Build(AsyncSceneLoad& load);
    void Activate(AsyncSceneLoad& load);

    std::deque<std::shared_ptr<AsyncSceneLoad>> queue_;
    std::chrono::nanoseconds budget_ = kDefaultFrameBudget;
    std::function<TimePoint()> clock_ = [] { return std::chrono::steady_clock::now(); };
};

}  // namespace qm
