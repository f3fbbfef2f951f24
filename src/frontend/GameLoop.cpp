/*
 * Drives frames from SDL's performance counter: pump events, size the screen, advance the world,
 * render, wait for the pacer, present. Run and RunFixed share this loop and differ only in the
 * callback that turns measured time into world steps.
 */
#include "frontend/GameLoop.h"

#include <SDL.h>

#include <algorithm>

#include "engine/scene/World.h"
#include "frontend/FramePacer.h"
#include "frontend/FrontEnd.h"

namespace qm {

long long GameLoop::Run(FrontEnd& frontEnd, World& world, long long maxFrames) {
    return Loop(frontEnd, world, maxFrames, [&world](float dt) { world.Step(dt); });
}

long long GameLoop::RunFixed(FrontEnd& frontEnd, World& world, float step, const std::function<void()>& afterStep,
                             long long maxFrames) {
    constexpr int kMaxStepsPerFrame = 4;
    double owed = 0.0;
    return Loop(frontEnd, world, maxFrames, [&](float dt) {
        // Returning before owed grows drops the paused time instead of catching up on it later.
        if (frontEnd.focus().holding()) return;
        // The remainder carries over: with a step of 0.02, a 0.05 s frame runs two steps and keeps
        // 0.01, while a 1 s stall is cut to 0.08, four steps. The step must be above 0, since a
        // step of 0 would never leave the loop below.
        owed = std::min(owed + dt, static_cast<double>(step) * kMaxStepsPerFrame);
        while (owed >= step) {
            owed -= step;
            world.Step(step);
            if (afterStep) afterStep();
        }
    });
}

long long GameLoop::Loop(FrontEnd& frontEnd, World& world, long long maxFrames, const std::function<void(float)>& advance) {
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    long long frames = 0;
    FramePacer pacer(60.0);
    while (maxFrames < 0 || frames < maxFrames) {
        if (!frontEnd.PumpEvents(world)) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        const auto dt = static_cast<float>(static_cast<double>(now - last) / ticksPerSecond);
        last = now;
        frontEnd.SyncScreen();
        advance(dt);
        frontEnd.Render(world);
        const double wait = pacer.WaitFor(static_cast<double>(SDL_GetPerformanceCounter()) / ticksPerSecond);
        // The cast drops the fraction, so a wait of 6.9 ms asks for a 6 ms sleep.
        if (wait > 0.0) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
        frontEnd.Present();
        ++frames;
    }
    return frames;
}

}  // namespace qm
