/*
 * Binds the game's command line options to a GameOptions and later hands them to the window
 * module, which is loaded only when the game is run.
 */
#include "app/GameCommand.h"

#include <cstdio>

#include "app/WindowCommands.h"
#include "app/WindowModule.h"

// CLI11 writes into the fields while parsing, after this function has returned, so the returned
// pointer must be held until then.
std::shared_ptr<GameOptions> AddGameOptions(CLI::App& app) {
    auto options = std::make_shared<GameOptions>();
    auto* scene = app.add_option("--scene", options->scene, "scene to start in (default: the start scene, which opens the Lobby)");
    auto* record = app.add_option("--record", options->record.path,
                                  "play the battle at once and record it to FILE (replay it with: sim --replay FILE)")
                       ->excludes(scene);
    // `needs` turns --hero or --seed without --record into a parse error rather than a silently
    // unused value.
    app.add_option("--hero", options->record.hero, "with --record: the main hero, a HeroSpec Name (default FIREBAT)")->needs(record);
    app.add_option("--seed", options->record.seed, "with --record: random seed (default 1)")->needs(record);
    app.add_flag("--demo", options->demo, "watch the autopilot play the battle (hero 1, best cards)")->excludes(scene)->excludes(record);
    return options;
}

int RunGame(const GameOptions& options) {
    std::string error;
    const WindowCommands* window = WindowModule::Load(error);
    if (!window) {
        std::fprintf(stderr, "quillmere: %s\n", error.c_str());
        return 1;
    }
    return window->runGame(options);
}
