#pragma once
// Which SDL video driver a run uses, decided before SDL starts. With no display SDL would quietly
// fall back to its offscreen driver, where injected input never arrives; the game says so instead.
#include <optional>
#include <string>

namespace qm {

struct VideoDriverChoice {
    std::optional<std::string> driver;  // empty: no display to open a window on
    std::string reason;                 // for the log or the error message
};

class VideoDriver {
public:
    // SDL_VIDEODRIVER wins when set; else x11 with DISPLAY, wayland with WAYLAND_DISPLAY.
    static VideoDriverChoice Choose();
};

}  // namespace qm
