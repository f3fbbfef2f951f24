#pragma once
// Where a frame's time goes: the world's own phase times (physics, ticks, routines, the services'
// update and the rest), the tween services' share of that update, timed by two probe services on
// either side of their update orders, and render, timed by the window. Figures are smoothed over
// recent frames; the first frame seeds them.
#include <chrono>

namespace qm {

class World;

struct FrameTimes {
    double physics = 0, ticks = 0, routines = 0, tweens = 0, otherUpdate = 0, rest = 0, render = 0, frame = 0;  // ms
};

class FrameProfiler {
public:
    using Clock = std::chrono::steady_clock;

    // Tween services update at orders 300 (scaled) and 310 (unscaled); the probes sit outside.
    static constexpr int kBeforeTweens = 299, kAfterTweens = 311;

    void Attach(World& world);
    void RenderBegin() { renderStart_ = Clock::now(); }
    // Books the frame the world has just stepped and rendered.
    void RenderEnd(const World& world);
    const FrameTimes& smoothed() const { return smoothed_; }

private:
    friend class TweenProbe;
    void TweensBegin() { tweensStart_ = Clock::now(); }
    void TweensEnd() { tweens_ = Ms(tweensStart_, Clock::now()); }
    static double Ms(Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    }
    void Blend(const FrameTimes& t);

    Clock::time_point tweensStart_, renderStart_, lastRenderEnd_;
    double tweens_ = 0;
    bool seeded_ = false;
    FrameTimes smoothed_;
};

}  // namespace qm
