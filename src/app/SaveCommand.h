#pragma once
// `quillmere save path|show|reset`: where the working copy of the save is (making it by the
// first-run copy if missing), what it holds, and a reset to the packaged copy that first moves the
// old file to a timestamped backup beside it.
#include <CLI/CLI.hpp>

void AddSaveCommand(CLI::App& app);
