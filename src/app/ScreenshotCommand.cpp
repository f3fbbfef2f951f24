/*
 * Checks the screenshot options and passes them to the window module, which does the rendering. A
 * bad size or frame count gives status 2 and a module that does not load gives 1; otherwise the
 * status is the one takeScreenshot returns. The callback throws that status as a CLI11 exception,
 * which ends the parse.
 */
#include "app/ScreenshotCommand.h"

#include <cstdio>
#include <memory>

#include "app/WindowCommands.h"
#include "app/WindowModule.h"

namespace {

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
    std::string error;
    // Loaded only after the checks, so a bad option is reported without needing the module.
    const WindowCommands* window = WindowModule::Load(error);
    if (!window) {
        std::fprintf(stderr, "screenshot: %s\n", error.c_str());
        return 1;
    }
    return window->takeScreenshot(o, *size);
}

}  // namespace

std::optional<ScreenSize> ParseScreenSize(const std::string& text) {
    int w = 0, h = 0;
    char tail = 0;
    // The extra %c catches trailing text: "540x960" fills two fields and passes, while "540x960p"
    // fills three and "540" only one.
    if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &tail) != 2) return std::nullopt;
    if (w < 16 || h < 16 || w > 8192 || h > 8192) return std::nullopt;
    return ScreenSize{w, h};
}

void AddScreenshotCommand(CLI::App& app) {
    CLI::App* command = app.add_subcommand("screenshot", "Render a scene to a PNG file (needs no display: without one it draws off-screen)");
    // The options are bound by reference to these fields and parsed after this function returns,
    // so the callback shares ownership.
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
