#pragma once
// `quillmere [--scene NAME] [--demo]` (or `--record FILE`, see RecordedGame): the game in a window, starting in the start scene "Start", which
// opens the lobby "Lobby"; the lobby's start button plays the battle "SampleScene 1". With no display it says so and exits with 2 (`quillmere sim` is the headless
// battle).
#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "app/RecordedGame.h"

struct GameOptions {
    std::string scene = "Start";
    std::string program = "quillmere";  // as the user ran it (argv[0]), for hints that work from where they are
    RecordingOptions record;  // a recorded battle when record.path is set
    bool demo = false;  // --demo: straight into the battle, the main hero played by the Autopilot
};

std::shared_ptr<GameOptions> AddGameOptions(CLI::App& app);
int RunGame(const GameOptions& options);
