#pragma once
// Plays a Replay back: installed as the world's input tap, it replaces each frame's input with
// the recorded one (live input is dropped), and after each frame compares the battle's state
// hash with the recorded checkpoint of that frame. The run stops at the first divergence or at
// the recording's last frame.
#include <string>

#include "app/Replay.h"
#include "engine/input/InputTap.h"

class ReplayPlayer : public qm::InputTap {
public:
    explicit ReplayPlayer(const Replay& replay) : replay_(replay) {}

    void Frame(long long frame, std::vector<qm::InputEvent>& events, qm::Vec2& padStick) override;
    // After each frame; false once the replay is over (diverged or at its end).
    bool AfterFrame(bool battleOver);
    // When the run stopped before the player said it was over (the battle scene failed).
    void Stopped();

    bool matched() const { return done_ && divergence_.empty(); }
    // "at 12.00 s (frame 720): monsters alive 12 (recorded 11); actor positions, HP or states"
    const std::string& divergence() const { return divergence_; }
    uint32_t frames() const { return frames_; }

private:
    void Diverge(const std::string& what);

    const Replay& replay_;
    uint32_t frames_ = 0;
    size_t nextInput_ = 0;
    size_t nextCheckpoint_ = 0;
    qm::Vec2 pad_{0.f};
    bool done_ = false;
    std::string divergence_;
};
