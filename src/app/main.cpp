// quillmere: the game and its tools.
#include <CLI/CLI.hpp>

#include "app/CheckContentCommand.h"
#include "app/GameCommand.h"
#include "app/SaveCommand.h"
#include "app/SimCommand.h"
#include "app/ScreenshotCommand.h"

int main(int argc, char** argv) {
    CLI::App app{"Quillmere - guard the crystal"};
    AddCheckContentCommand(app);
    AddSaveCommand(app);
    AddScreenshotCommand(app);
    AddSimCommand(app);
    const auto game = AddGameOptions(app);
    CLI11_PARSE(app, argc, argv);
    return RunGame(*game);
}
