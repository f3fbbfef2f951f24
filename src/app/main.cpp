// quillmere: the game and its tools.
#include <CLI/CLI.hpp>

#include "app/CheckContentCommand.h"
#include "app/GameCommand.h"
#include "app/SaveCommand.h"
#include "app/SimCommand.h"
#include "app/ScreenshotCommand.h"
#include "app/UsageExit.h"

int main(int argc, char** argv) {
    CLI::App app{"Quillmere - guard the crystal"};
    AddCheckContentCommand(app);
    AddSaveCommand(app);
    AddScreenshotCommand(app);
    AddSimCommand(app);
    // The holder is filled in by parse below, so its values mean nothing before that.
    const auto game = AddGameOptions(app);
    app.footer(
        "Environment:\n"
        "  QUILLMERE_CONTENT_DIR    the content folder (spec tables, templates, scenes); default: the checkout's content/\n"
        "  QUILLMERE_GENERATED_DIR  the folder of content the build makes (clips, the packaged save); default: build/content/\n"
        "  QUILLMERE_DATA_DIR       where your save lives; default: $XDG_DATA_HOME/quillmere or ~/.local/share/quillmere\n"
        "Exit codes: 0 done, 1 failed, 2 usage error or no display.");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help as a ParseError too, and a command's own exit code arrives as a
        // RuntimeError, so UsageExit has to sort them.
        return UsageExit(app, e);
    }
    // argc may be 0, which leaves no argv[0] to read; the name goes into the advice printed when
    // no window opens.
    game->program = argc > 0 ? argv[0] : "quillmere";
    return RunGame(*game);
}
