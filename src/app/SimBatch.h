#pragma once
// Many independent battles: for each hero, `runs` battles seeded seed, seed+1, ... Each battle
// has a world of its own. The battles run in `jobs` forked worker processes (one at least, so a
// single job runs exactly as many do and its log lines stay out of the report):
// the game keeps process-wide state (the one random source, the current world, the data
// folder), so threads could not run battles side by side, and processes need nothing shared.
// A free worker takes the next battle from a queue (a pipe of battle indices) and hands its
// report back on a pipe of its own as a line of JSON; the reports come back in battle order
// whatever worker played them and whatever the finishing order, so the result does not depend
// on the number of jobs.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/BattleReport.h"
#include "app/BattleSim.h"

class SimBatch {
public:
    // Called in the calling process after each finished battle with (done, total).
    using Progress = std::function<void(int, int)>;

    // Empty, with `error` set, when a battle fails (the first failure is reported).
    static std::optional<std::vector<BattleReport>> Run(const SimOptions& base, const std::vector<std::string>& heroes,
                                                        int runs, int jobs, const Progress& progress, std::string& error);
};
