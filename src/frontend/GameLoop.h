#pragma once
// The window's frame loop: one World::Step per frame with the measured time (the world turns it
// into capped fixed physics steps in scaled time, so a slow frame never spirals), then render and
// present, at most 60 frames a second (FramePacer), vsync or not. Ends when the window closes or
// after maxFrames (tests).
namespace qm {

class FrontEnd;
class World;

class GameLoop {
public:
    // Returns the number of frames run.
    static long long Run(FrontEnd& frontEnd, World& world, long long maxFrames = -1);
};

}  // namespace qm
