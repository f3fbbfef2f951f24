#pragma once
// One state of an animator controller: a clip's length and looping, an optional speed parameter,
// its events, and for a clip that does not loop the state that follows it.
#include <string>
#include <vector>

namespace qm {

struct AnimationEvent {
    float time = 0.f;  // seconds into the clip, 0..length
    std::string name;
};

struct AnimatorState {
    std::string name;
    float length = 1.f;   // seconds at speed 1
    bool loop = false;
    int speedParameter = -1;  // index into the controller's parameters; -1: none
    int next = -1;            // state entered when a non-looping clip ends; -1: hold the last frame
    std::vector<AnimationEvent> events;  // sorted by time
};

}  // namespace qm
