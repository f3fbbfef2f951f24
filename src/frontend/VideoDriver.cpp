/*
 * Chooses the SDL video driver from the environment, returning the reason along with the choice
 * for messages.
 */
#include "frontend/VideoDriver.h"

#include <cstdlib>

namespace qm {
namespace {
// A variable set to an empty string counts as unset, so an empty DISPLAY falls through to
// WAYLAND_DISPLAY.
const char* Env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}
}  // namespace

VideoDriverChoice VideoDriver::Choose() {
    if (const char* forced = Env("SDL_VIDEODRIVER")) return {forced, std::string("SDL_VIDEODRIVER=") + forced};
    if (const char* display = Env("DISPLAY")) return {"x11", std::string("DISPLAY=") + display};
    if (const char* wayland = Env("WAYLAND_DISPLAY")) return {"wayland", std::string("WAYLAND_DISPLAY=") + wayland};
    return {std::nullopt, "neither DISPLAY nor WAYLAND_DISPLAY is set"};
}

}  // namespace qm
