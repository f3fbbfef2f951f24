#pragma once
// How long each phase of the last frame took, in milliseconds of real time. The world measures
// them itself (a clock read at each phase edge), for the debug overlay and benchmarks.
namespace qm {

struct FramePhaseTimes {
    double input = 0;      // systems' FrameBegin
    double starts = 0;
    double physics = 0;    // all fixed steps: physics ticks and fixed systems
    double ticks = 0;
    double routines = 0;
    double update = 0;     // systems' Update: navigation, animation, tweens
    double lateTicks = 0;  // late ticks and systems' LateUpdate
    double endOfFrame = 0; // destruction, end-of-frame work, systems' FrameEnd
    double Total() const { return input + starts + physics + ticks + routines + update + lateTicks + endOfFrame; }
};

}  // namespace qm
