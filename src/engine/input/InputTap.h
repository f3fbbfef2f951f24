#pragma once
// A hook on the input stream, for recording a run and playing it back: at the start of each
// frame, before anything reads input, it sees the events about to apply and the gamepad stick.
// A recorder copies them; a player replaces them with the recorded ones, so the logic reads
// exactly the input of the recorded frame and never knows where it came from.
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"

namespace qm {

class InputTap {
public:
    virtual ~InputTap() = default;
    // `frame` is the input frame (InputSystem::Frame) the events apply on.
    virtual void Frame(long long frame, std::vector<InputEvent>& events, Vec2& padStick) = 0;
};

}  // namespace qm
