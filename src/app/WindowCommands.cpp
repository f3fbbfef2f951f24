#include "app/WindowCommands.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/Autopilot.h"
#include "app/GameCommand.h"
#include "app/SceneStart.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/UiDriver.h"
#include "frontend/FrontEnd.h"
#include "frontend/GameLoop.h"
#include "frontend/PngWriter.h"
#include "frontend/audio/MixerAudioDevice.h"
#include "frontend/gl/RenderTarget.h"

namespace {

int RunGameWindow(const GameOptions& options) {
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

int TakeScreenshot(const ScreenshotOptions& o, ScreenSize size) {
    // A picture needs no display: with none, SDL's offscreen driver gives a GL context through
    // EGL (Mesa's llvmpipe where there is no GPU). Presses are clicks of the code, not of a
    // pointer, so nothing is lost there.
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    qm::WindowOptions window;
    window.title = "Quillmere screenshot";
    window.width = size.width;
    window.height = size.height;
    window.visible = false;
    window.vsync = false;
    auto frontEnd = qm::FrontEnd::Open(window, error);
    if (!frontEnd) {
        std::fprintf(stderr, "screenshot: cannot start the renderer: %s\n", error.c_str());
        return 2;
    }
    qm::RenderTarget target;
    if (!target.Create(size.width, size.height)) {
        std::fprintf(stderr, "screenshot: no %dx%d offscreen framebuffer\n", size.width, size.height);
        return 2;
    }
    qm::World world;
    frontEnd->Attach(world);
    frontEnd->SyncScreen(&target);
    if (!StartScene(world, o.scene)) return 1;
    const auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            frontEnd->PumpEvents(world);
            frontEnd->SyncScreen(&target);
            world.Step(1.f / 60.f);
        }
    };
    run(o.frames);
    for (const std::string& name : o.presses) {
        // Through the ordinary hit test, so a covered or disabled button fails as a finger would.
        if (!qm::UiDriver(world).ClickButton(name)) {
            std::fprintf(stderr, "screenshot: the button '%s' could not be pressed (see the log above)\n", name.c_str());
            return 1;
        }
        run(o.after);
    }
    frontEnd->overlay().visible = o.overlay;
    // ImGui sizes its windows on their first frame and shows them from the second.
    frontEnd->Render(world, &target);
    frontEnd->Render(world, &target);
    std::vector<uint8_t> pixels;
    target.ReadPixels(pixels);
    if (!qm::PngWriter::Write(o.out, size.width, size.height, pixels)) return 1;
    std::printf("screenshot: %s (%dx%d, scene %s, %d frames)\n", o.out.c_str(), size.width, size.height, o.scene.c_str(), o.frames);
    return 0;
}

const WindowCommands kCommands{RunGameWindow, TakeScreenshot};

}  // namespace

extern "C" const WindowCommands* QuillmereWindowCommands() { return &kCommands; }
