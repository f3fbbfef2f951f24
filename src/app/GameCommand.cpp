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
    app.add_option("--scene", options->scene, "scene to start in (default: the start scene, which opens the Lobby)");
    app.add_flag("--demo", options->demo, "watch the autopilot play the battle (hero 1, best cards)");
    return options;
}

int RunGame(const GameOptions& options) {
    std::string error;
    auto frontEnd = qm::FrontEnd::Open(qm::WindowOptions{}, error);
    if (!frontEnd) {
        std::fprintf(stderr,
                     "quillmere: cannot start the game window: %s.\n"
                     "  Run it on a desktop session, or under a virtual display: xvfb-run -a quillmere\n"
                     "  or watch a battle without a window: quillmere sim --hero FIREBAT --seed 1\n",
                     error.c_str());
        return 2;
    }
    qm::World world;
    frontEnd->Attach(world);
    // Falls back to SDL's dummy driver, with a warning, when there is no sound card.
    world.GetSystem<qm::AudioSystem>().SetDevice(std::make_unique<qm::MixerAudioDevice>());
    if (!StartScene(world, options.demo ? std::string("SampleScene 1") : options.scene)) return 1;
    // The pilot plays through the same stick and buttons as the player; it lives as long as
    // this battle (leaving it for the lobby ends the demo).
    if (options.demo) world.CreateObject("Autopilot").AddComponent<Autopilot>();
    qm::GameLoop::Run(*frontEnd, world);
    return 0;
}
