/*
 * Frame and AfterFrame are meant to be called in turn, once each per frame: Frame advances the
 * counter that AfterFrame then compares with the recording. Two cursors move only forward through
 * the recorded input and checkpoints, so both lists must be in ascending frame order. Reaching the
 * end or diverging sets done_, and a match is done_ with no divergence text.
 */
#include "app/ReplayPlayer.h"

#include <cstdio>

void ReplayPlayer::Frame(long long, std::vector<qm::InputEvent>& events, qm::Vec2& padStick) {
    ++frames_;
    events.clear();
    // Frames without an entry get no events and keep the last stick: with entries for frames 3 and
    // 7, the second waits under the cursor through frames 4 to 6.
    if (nextInput_ < replay_.input.size() && replay_.input[nextInput_].frame == frames_) {
        const ReplayFrame& f = replay_.input[nextInput_++];
        events.insert(events.end(), f.events.begin(), f.events.end());
        if (f.padChanged) pad_ = f.pad;
    }
    padStick = pad_;
}

bool ReplayPlayer::AfterFrame(bool battleOver) {
    if (done_) return false;
    while (nextCheckpoint_ < replay_.checkpoints.size() && replay_.checkpoints[nextCheckpoint_].frame < frames_)
        ++nextCheckpoint_;
    if (nextCheckpoint_ < replay_.checkpoints.size() && replay_.checkpoints[nextCheckpoint_].frame == frames_) {
        const std::string difference = BattleStateHash::Take().Difference(replay_.checkpoints[nextCheckpoint_].state);
        if (!difference.empty()) {
            Diverge(difference);
            return false;
        }
    }
    const bool last = frames_ >= replay_.frames;
    // An end counts as agreed only on the recording's last frame and only if the recording ended
    // there too.
    if (battleOver && !(last && replay_.battleOver)) {
        Diverge(std::string("the battle ended here; in the recording it ") +
                (replay_.battleOver ? "ended at frame " : "was still going at its last frame, ") + std::to_string(replay_.frames));
        return false;
    }
    if (last && replay_.battleOver && !battleOver) {
        Diverge("the battle is still going; in the recording it ended here");
        return false;
    }
    if (last) done_ = true;
    return !last;
}

void ReplayPlayer::Stopped() {
    // After a divergence done_ is already set, so the first message is kept.
    if (!done_) Diverge("the run stopped early; the recording runs to frame " + std::to_string(replay_.frames));
}

void ReplayPlayer::Diverge(const std::string& what) {
    done_ = true;
    char at[64];
    std::snprintf(at, sizeof at, "at %.2f s (frame %u): ", static_cast<double>(frames_) * replay_.frameStep, frames_);
    divergence_ = at + what;
}
