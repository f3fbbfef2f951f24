/*
 * Fills the caller's Replay, which must outlive the recorder. Frame has to run before AfterFrame,
 * which uses its count, and End closes the recording once.
 */
#include "app/ReplayRecorder.h"

void ReplayRecorder::Frame(long long, std::vector<qm::InputEvent>& events, qm::Vec2& padStick) {
    if (finished_) return;
    ++frames_;
    // Compared with the last stick seen, which starts at zero just as the player's does.
    const bool padChanged = padStick != pad_;
    if (events.empty() && !padChanged) return;
    ReplayFrame& f = replay_.input.emplace_back();
    f.frame = frames_;
    f.events = events;
    f.padChanged = padChanged;
    f.pad = padStick;
    pad_ = padStick;
}

void ReplayRecorder::AfterFrame(bool battleOver) {
    if (finished_) return;
    // With an interval of 60, a run of 150 frames gets checkpoints at 60 and 120, and End adds
    // 150.
    if (frames_ % replay_.CheckpointInterval() == 0) replay_.checkpoints.push_back({frames_, BattleStateHash::Take()});
    if (battleOver) End(true);
}

void ReplayRecorder::Finish() {
    if (!finished_) End(false);
}

void ReplayRecorder::End(bool battleOver) {
    finished_ = true;
    replay_.frames = frames_;
    replay_.battleOver = battleOver;
    // The last frame is always checked, so a replay agrees on how the run ended.
    if (frames_ > 0 && (replay_.checkpoints.empty() || replay_.checkpoints.back().frame != frames_))
        replay_.checkpoints.push_back({frames_, BattleStateHash::Take()});
}
