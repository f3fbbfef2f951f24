#pragma once
// Where a frame's time goes, measured from outside the engine by probe services placed at the
// edges of its phases: physics (the fixed steps), ticks and routines (between the last fixed step
// and the first service update; the engine runs them back to back), tweens (around the tween
// services' update orders), the rest of the update, and render (timed by the window).
// Figures are smoothed over recent frames.
#include <chrono>

namespace qm {

class World;

struct FrameTimes {
    double physics = 0, ticksAndRoutines = 0, tweens = 0, otherUpdate = 0, render = 0, frame = 0;  // ms
};

class FrameProfiler {
public:
    enum class Mark { FrameBegin, FixedEnd, UpdateBegin, TweensBegin, TweensEnd, FrameEnd };
    using Clock = std::chrono::steady_clock;

    void Attach(World& world);
    void Hit(Mark mark);
    void RenderBegin() { renderStart_ = Clock::now(); }
    void RenderEnd();
    const FrameTimes& smoothed() const { return smoothed_; }

private:
    static double Ms(Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    }
    void Blend(const FrameTimes& t);

    Clock::time_point begin_, fixedEnd_, updateBegin_, tweensBegin_, tweensEnd_, renderStart_, lastFrameBegin_;
    bool sawFixed_ = false;
    FrameTimes current_, smoothed_;
};

}  // namespace qm
