#pragma once
// `quillmere --record FILE [--hero NAME] [--seed N]`: the battle "SampleScene 1" in the window,
// straight away (no lobby), with the chosen hero and the party's records from your save; the
// world steps in fixed 1/60 s frames and everything the input layer gets is recorded, with the
// state hash a second, until the battle ends or the window closes. `quillmere sim --replay FILE`
// plays it back headless.
#include <cstdint>
#include <string>

namespace qm {
class FrontEnd;
class World;
}  // namespace qm

struct RecordingOptions {
    std::string path;
    std::string hero = "FIREBAT";
    uint64_t seed = 1;
    long long maxFrames = -1;  // tests: drawn frames before the window closes by itself
};

// 0 when the recording was written; otherwise says why on stderr.
int RunRecordedGame(qm::FrontEnd& frontEnd, qm::World& world, const RecordingOptions& options);
