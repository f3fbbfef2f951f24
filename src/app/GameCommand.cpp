#include "app/GameCommand.h"

#include <cstdio>

#include "app/Autopilot.h"
#include "app/SceneStart.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/World.h"
#include "frontend/FrontEnd.h"
#include "frontend/GameLoop.h"
#include "frontend/audio/MixerAudioDevice.h"

std::shared_ptr<GameOptions> AddGameOptions(CLI::App& app) {
    auto options = std::make_shared<GameOptions>();
    auto* scene = app.add_option("--scene", options->scene, "scene to start in (default: the start scene, which opens the Lobby)");
    auto* record = app.add_option("--record", options->record.path,
                                  "play the battle at once and record it to FILE (replay it with: sim --replay FILE)")
                       ->excludes(scene);
    app.add_option("--hero", options->record.hero, "with --record: the main hero, a HeroSpec Name (default FIREBAT)")->needs(record);
    app.add_option("--seed", options->record.seed, "with --record: random seed (default 1)")->needs(record);
    app.add_flag("--demo", options->demo, "watch the autopilot play the battle (hero 1, best cards)")->excludes(scene)->excludes(record);
    return options;
}

int RunGame(const GameOptions& options) {
    std::string error;
    auto frontEnd = qm::FrontEnd::Open(qm::WindowOptions{}, error);
    if (!frontEnd) {
        std::fprintf(stderr,
                     "quillmere: cannot start the game window: %s.\n"
                     "  Run it on a desktop session, or under a virtual display: xvfb-run -a %s\n"
                     "  or watch a battle without a window: %s sim --hero FIREBAT --seed 1\n"
                     "  (from the checkout, bash scripts/play.sh does the right one)\n",
                     error.c_str(), options.program.c_str(), options.program.c_str());
        return 2;
    }
    qm::World world;
    frontEnd->Attach(world);
    // Falls back to SDL's dummy driver, with a warning, when there is no sound card.
    world.GetSystem<qm::AudioSystem>().SetDevice(std::make_unique<qm::MixerAudioDevice>());
    if (!options.record.path.empty()) return RunRecordedGame(*frontEnd, world, options.record);
    if (!StartScene(world, options.demo ? std::string("SampleScene 1") : options.scene)) return 1;
    // The pilot plays through the same stick and buttons as the player; it lives as long as
    // this battle (leaving it for the lobby ends the demo).
    if (options.demo) world.CreateObject("Autopilot").AddComponent<Autopilot>();
    qm::GameLoop::Run(*frontEnd, world);
    return 0;
}
