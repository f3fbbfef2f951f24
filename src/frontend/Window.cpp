/*
 * Opens an SDL window with an OpenGL context and closes both again. Open works in a fixed order:
 * choose the driver, start SDL's video, set the context attributes, create the window, then the
 * context. A failing step fills the error text and returns null. The Window owns both handles, and
 * its destructor releases them in reverse order.
 */
#include "frontend/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <epoxy/gl.h>

#if defined(__SANITIZE_ADDRESS__)
#define QM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QM_ASAN 1
#endif
#endif
#ifdef QM_ASAN
#include <dlfcn.h>
#include <link.h>
#endif

#include "engine/core/Log.h"
#include "frontend/VideoDriver.h"

namespace qm {
namespace {

#ifdef QM_ASAN
// The GL vendor libraries are unloaded when the context goes; their leaks (which the suppression
// file names by library) would then be reported with unknown frames. Keeping every library loaded
// to the end lets LeakSanitizer name them. Sanitizer builds only.
void KeepLibrariesLoaded() {
    // RTLD_NOLOAD loads nothing new; it only finds a library already in the process, and
    // RTLD_NODELETE then pins it. The empty name, which stands for the main program, is skipped,
    // and returning 0 keeps the iteration going.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
#else
void KeepLibrariesLoaded() {}
#endif

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    const VideoDriverChoice choice = VideoDriver::Choose();
    if (!choice.driver) {
        error = "no display to open the game window on (" + choice.reason + ")";
        return nullptr;
    }
    // The hint is read when the video subsystem starts, so it has to be set before
    // SDL_InitSubSystem.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, choice.driver->c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = "could not start the " + *choice.driver + " video driver (" + choice.reason + "): " + SDL_GetError();
        return nullptr;
    }
    // SDL applies these attributes while creating the window and context; set after
    // SDL_CreateWindow, the depth size and double buffering would not reach the window's pixel
    // format.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    // The constructor is private, which rules out std::make_unique here.
    std::unique_ptr<Window> w(new Window());
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
    if (!w->window_) {
        error = std::string("could not open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("could not create an OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;  // the destructor closes the window
    }
    // glGetString below needs a current context. A refused swap interval only logs a warning, as
    // the window works without it.
    SDL_GL_MakeCurrent(w->window_, w->context_);
    if (options.vsync && SDL_GL_SetSwapInterval(1) != 0) Log::Warning(std::string("vsync unavailable: ") + SDL_GetError());
    Log::Info(std::string("window: ") + *choice.driver + ", " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) +
              ", OpenGL " + reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return w;
}

Window::~Window() {
    // Has to run before the context is deleted, since that is when the vendor libraries may be
    // unloaded.
    KeepLibrariesLoaded();
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }
void Window::WindowSize(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }
void Window::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace qm

namespace qm {

unsigned long Window::X11Id() const {
    SDL_SysWMinfo info;
    // SDL needs the caller's version in the struct to know its layout. The union member x11 holds
    // a value only when the subsystem is X11, hence the check before reading it.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    return static_cast<unsigned long>(info.info.x11.window);
}

}  // namespace qm
