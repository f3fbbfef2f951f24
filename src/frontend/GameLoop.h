#pragma once
// The window's frame loop: one World::Step per frame with the measured time (the world turns it
// into capped fixed physics steps in scaled time, so a slow frame never spirals), then render and
// present, at most 60 frames a second (FramePacer), vsync or not. Ends when the window closes or
// after maxFrames (tests).
#include <functional>

namespace qm {

class FrontEnd;
class World;

class GameLoop {
public:
    // Returns the number of frames run.
    static long long Run(FrontEnd& frontEnd, World& world, long long maxFrames = -1);
    // The same loop for a recorded game: the world steps in fixed frames of `step` (so the run
    // replays headless frame for frame), as many as the clock asks, at most four per drawn frame
    // (a slow machine plays slower rather than skipping input), and none while the focus pause
    // holds (a replay knows nothing of it). `afterStep` runs after each step.
    static long long RunFixed(FrontEnd& frontEnd, World& world, float step, const std::function<void()>& afterStep,
                              long long maxFrames = -1);

private:
    // The frame loop; `advance` steps the world by a frame's measured time.
    static long long Loop(FrontEnd& frontEnd, World& world, long long maxFrames, const std::function<void(float)>& advance);
};

}  // namespace qm
