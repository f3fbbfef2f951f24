#pragma once
// Recording and replaying runs of the simulator: `quillmere sim --record FILE` and
// `quillmere sim --replay FILE [--hero NAME]` (see Replay for the file).
#include <optional>
#include <string>

#include "app/BattleReport.h"
#include "app/BattleSim.h"
#include "app/Replay.h"

class SimReplay {
public:
    // Reads a replay file and checks it belongs to this game: the format, the game version, the
    // content, and (when `hero` is not empty) the hero. The error names the file and the problem.
    static ReplayReadResult Load(const std::string& path, const std::string& hero);

    // Runs the sim as `options` say and writes the recording to `path`. The path is checked
    // writable before the battle starts; empty, with `error` set, on any failure.
    static std::optional<BattleReport> Record(SimOptions options, const std::string& path, const BattleSim::WaveLine& onWave,
                                              std::string& error);

    // Plays the replay headless; true when every checkpoint matched, else `message` says where
    // and what first differs.
    static bool Check(const Replay& replay, std::string& message);

    // `--replay`: loads, checks and says "replay matches ..." or where it diverges (stdout) or
    // what is wrong with the file (stderr). The exit code: 0 matches, 1 diverges or unusable.
    static int Run(const std::string& path, const std::string& hero);

    // The party's records as the battle will read them (CharacterManager's), for a recording.
    static void TakeParty(Replay& replay);
    // Puts a recording's party back in place of the save's.
    static void PutParty(const Replay& replay);
};
