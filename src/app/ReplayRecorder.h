#pragma once
// Records a battle into a Replay as it runs: installed as the world's input tap, it copies each
// frame's input events and the gamepad stick when it changes; after each frame it takes the
// battle's state hash once a second of frames. The header (hero, seed, party, ...) is the
// caller's to fill.
#include "app/Replay.h"
#include "engine/input/InputTap.h"

class ReplayRecorder : public qm::InputTap {
public:
    explicit ReplayRecorder(Replay& replay) : replay_(replay) {}

    void Frame(long long frame, std::vector<qm::InputEvent>& events, qm::Vec2& padStick) override;
    // After each frame; `battleOver` once the battle has ended (the recording ends with it).
    void AfterFrame(bool battleOver);
    // Ends a recording cut off before the battle ended (window closed, time limit). Called while
    // the battle's world still lives: the last frame's state is taken here.
    void Finish();
    bool finished() const { return finished_; }

private:
    void End(bool battleOver);

    Replay& replay_;
    uint32_t frames_ = 0;
    qm::Vec2 pad_{0.f};
    bool finished_ = false;
};
