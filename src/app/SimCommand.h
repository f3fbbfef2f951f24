#pragma once
// `quillmere sim [--hero NAME|all] [--seed N] [--runs K] [--jobs J] [--cards first|random|best]
// [--no-autopilot] [--time-limit S] [--json] [--progress] [--plot FILE] [--record FILE]
// [--check-invariants]`, or
// `quillmere sim --replay FILE [--hero NAME]` (see SimReplay): battles of
// "SampleScene 1" without a window (see BattleSim), the main hero played by the Autopilot.
// One battle (one hero, one run): a line per wave, then its report; with --json only the report,
// as one JSON object (the wave lines go to stderr). Several (--runs, --hero all): the summary of
// every hero's runs (SimSummary), with a progress bar on stderr when it is a terminal (or with
// --progress). --plot draws the summary (SimPlot). --check-invariants (one battle) checks
// BattleInvariants after every frame and ends with exit code 1 and the first broken one. Bad options are refused before any battle,
// with exit code 2.
#include <CLI/CLI.hpp>

void AddSimCommand(CLI::App& app);
