#pragma once
// Where a frame's time goes. The world step by subsystem: navigation (the crowd's fixed steps),
// physics (the simulation and its contact hooks) and logic (all the rest of the step: ticks,
// routines, the services' updates, UI layout), with the tween services' and the effects' (the
// render system's particles and pose clocks) shares of logic shown apart. These are timed by
// probe services on either side of the services' orders. Then the window's side: render build
// (collecting the scene and the UI and issuing the GL calls), GL draw (waiting for the
// rasteriser to finish, booked only when `finishGl` is set; otherwise that wait lands in the next
// swap) and present (the swap, booked with the frame after it). `frame` is the real time between
// two frames' ends. When the world steps more than once per drawn frame, the last step is booked.
// `last()` is the frame just booked, `smoothed()` a running average over recent frames (the
// first frame seeds it).
#include <chrono>

namespace qm {

class World;

struct FrameTimes {
    double logic = 0, physics = 0, navigation = 0;  // the world's step, ms
    double ticks = 0, routines = 0, tweens = 0, effects = 0;  // parts of logic, ms
    double renderBuild = 0, glDraw = 0, present = 0;  // the window's side, ms
    double frame = 0;  // ms
    // The work of a frame: what must fit a 60 fps frame's 16.7 ms.
    double Busy() const { return logic + physics + navigation + renderBuild + glDraw + present; }
};

class FrameProfiler {
public:
    using Clock = std::chrono::steady_clock;

    // Orders the probes sit at, around the services they time: in the fixed step, navigation at
    // 150 and the physics simulation at 200 (the last fixed service); in the update, the tween
    // services at 300 (scaled) and 310 (unscaled) and the render system at 400.
    static constexpr int kBeforeNavigation = 149, kAfterNavigation = 151, kBeforePhysics = 199, kAfterFixed = 1 << 20;
    static constexpr int kBeforeTweens = 299, kAfterTweens = 311, kBeforeEffects = 399, kAfterEffects = 401;

    // Waits for GL to finish each frame before booking it, so GL draw is told apart from the
    // swap. Costs the overlap of CPU and rasteriser: for measuring, not for play.
    bool finishGl = false;

    void Attach(World& world);
    void RenderBegin() {
        renderStart_ = Clock::now();
        submitted_ = {};
    }
    // Issued GL calls end here; with finishGl the wait for GL follows.
    void RenderSubmitted() { submitted_ = Clock::now(); }
    // Books the frame the world has just stepped and rendered.
    void RenderEnd(const World& world);
    void PresentBegin() { presentStart_ = Clock::now(); }
    void PresentEnd() { present_ = Ms(presentStart_, Clock::now()); }
    const FrameTimes& last() const { return last_; }
    const FrameTimes& smoothed() const { return smoothed_; }

private:
    friend class PhaseProbe;
    // Brackets summed over the frame (several fixed steps may run in one).
    enum Bracket { kNavigation, kPhysics, kTweens, kEffects, kBracketCount };
    void Open(Bracket b) { open_[b] = Clock::now(); }
    void Close(Bracket b) { spent_[b] += Ms(open_[b], Clock::now()); }
    void NewFrame();
    static double Ms(Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    }
    void Blend(const FrameTimes& t);

    Clock::time_point open_[kBracketCount];
    double spent_[kBracketCount] = {};
    Clock::time_point renderStart_, submitted_, presentStart_, lastRenderEnd_;
    double present_ = 0;
    bool seeded_ = false;
    FrameTimes last_, smoothed_;
};

}  // namespace qm
