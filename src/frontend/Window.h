#pragma once
// The game window: SDL2 with an OpenGL 3.3 core context (functions through epoxy), vsync on,
// resizable and high-DPI aware. Opening fails with a message, never a crash.
#include <memory>
#include <string>

struct SDL_Window;

namespace qm {

struct WindowOptions {
    std::string title = "Quillmere";
    int width = 540;   // portrait, in screen points
    int height = 960;
    bool visible = true;
    bool vsync = true;
};

class Window {
public:
    // Null with `error` filled when there is no display or no GL 3.3 context.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl() const { return window_; }
    void* glContext() const { return context_; }
    // Size in pixels of the drawable (larger than the window on high-DPI screens).
    void DrawableSize(int& width, int& height) const;
    void WindowSize(int& width, int& height) const;
    void Swap();
    // The X11 window id (0 on other video drivers), for tools that drive the window from outside.
    unsigned long X11Id() const;

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace qm
