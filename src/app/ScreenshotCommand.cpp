#include "app/ScreenshotCommand.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/SceneStart.h"
#include "engine/ui/UiDriver.h"
#include "engine/scene/World.h"
#include "frontend/FrontEnd.h"
#include "frontend/PngWriter.h"
#include "frontend/gl/RenderTarget.h"

namespace {

struct ScreenshotOptions {
    std::string scene;
    int frames = 60;
    std::string size = "540x960";
    std::string out;
    bool overlay = false;
    std::vector<std::string> presses;  // buttons pressed in turn after the first frames
    int after = 60;                    // frames run after each press
};

int TakeScreenshot(const ScreenshotOptions& o) {
    const auto size = ParseScreenSize(o.size);
    if (!size) {
        std::fprintf(stderr, "screenshot: --size must look like 540x960 (16..8192 each), not '%s'\n", o.size.c_str());
        return 2;
    }
    if (o.frames < 1) {
        std::fprintf(stderr, "screenshot: --frames must be at least 1\n");
        return 2;
    }
    // A picture needs no display: with none, SDL's offscreen driver gives a GL context through
    // EGL (Mesa's llvmpipe where there is no GPU). Presses are clicks of the code, not of a
    // pointer, so nothing is lost there.
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    qm::WindowOptions window;
    window.title = "Quillmere screenshot";
    window.width = size->width;
    window.height = size->height;
    window.visible = false;
    window.vsync = false;
    auto frontEnd = qm::FrontEnd::Open(window, error);
    if (!frontEnd) {
        std::fprintf(stderr, "screenshot: cannot start the renderer: %s\n", error.c_str());
        return 2;
    }
    qm::RenderTarget target;
    if (!target.Create(size->width, size->height)) {
        std::fprintf(stderr, "screenshot: no %dx%d offscreen framebuffer\n", size->width, size->height);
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
    if (!qm::PngWriter::Write(o.out, size->width, size->height, pixels)) return 1;
    std::printf("screenshot: %s (%dx%d, scene %s, %d frames)\n", o.out.c_str(), size->width, size->height, o.scene.c_str(), o.frames);
    return 0;
}

}  // namespace

std::optional<ScreenSize> ParseScreenSize(const std::string& text) {
    int w = 0, h = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &tail) != 2) return std::nullopt;
    if (w < 16 || h < 16 || w > 8192 || h > 8192) return std::nullopt;
    return ScreenSize{w, h};
}

void AddScreenshotCommand(CLI::App& app) {
    CLI::App* command = app.add_subcommand("screenshot", "Render a scene to a PNG file (needs no display: without one it draws off-screen)");
    auto o = std::make_shared<ScreenshotOptions>();
    command->add_option("--scene", o->scene, "scene to render")->required();
    command->add_option("--frames", o->frames, "frames of 1/60 s to run first (default 60)");
    command->add_option("--size", o->size, "picture size WxH (default 540x960)");
    command->add_option("--out", o->out, "PNG file to write")->required();
    command->add_option("--press", o->presses, "press this button after the first frames (repeatable, in order)");
    command->add_option("--after", o->after, "frames of 1/60 s to run after each press (default 60)");
    command->add_flag("--overlay", o->overlay, "show the debug overlay in the picture");
    command->callback([o] {
        const int rc = TakeScreenshot(*o);
        if (rc == 0) throw CLI::Success();
        throw CLI::RuntimeError(rc);
    });
}
