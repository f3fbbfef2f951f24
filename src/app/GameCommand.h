#pragma once
// `quillmere [--scene NAME]`: the game in a window. With no display it says so and exits with 2
// (there is no headless mode to fall back on yet).
#include <CLI/CLI.hpp>
#include <memory>
#include <string>

struct GameOptions {
    std::string scene = "Demo";
};

std::shared_ptr<GameOptions> AddGameOptions(CLI::App& app);
int RunGame(const GameOptions& options);
