#pragma once
// `quillmere check-content [DIR]`: reads the spec tables of DIR (default: the game's content
// folder) by the game's rules, prints every problem with file, line and cell, and exits non-zero
// when there is any.
#include <CLI/CLI.hpp>

void AddCheckContentCommand(CLI::App& app);
