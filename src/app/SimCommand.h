#pragma once
// `quillmere sim [--hero NAME] [--seed N] [--time-limit S] [--json]`: a battle of "SampleScene 1"
// without a window (see BattleSim): a line per wave, then the report; with --json only the
// report, as one JSON object (the wave lines go to stderr).
#include <CLI/CLI.hpp>

void AddSimCommand(CLI::App& app);
