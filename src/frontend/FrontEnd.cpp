/*
 * Routes events and drawing between the parts of the window layer. Each SDL event goes to ImGui
 * first, then to the focus pause and the overlay, and then to the input devices, which are told
 * whether the overlay claims the mouse or keyboard. Rendering draws the scene, then the game's UI
 * and the overlay within one ImGui frame, with profiler marks around the work.
 */
#include "frontend/FrontEnd.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include "engine/camera/Screen.h"
#include "engine/scene/World.h"
#include "frontend/gl/RenderTarget.h"

namespace qm {

std::unique_ptr<FrontEnd> FrontEnd::Open(const WindowOptions& options, std::string& error) {
    std::unique_ptr<FrontEnd> f(new FrontEnd());
    // The window comes first because building shaders and starting ImGui both need its GL context.
    // On any failure below, returning null destroys the half-built object.
    f->window_ = Window::Open(options, error);
    if (!f->window_) return nullptr;
    if (!f->scene_.Init()) {
        error = "the renderer's shaders did not build (see the log)";
        return nullptr;
    }
    if (!f->imgui_.Init(f->window_->sdl(), f->window_->glContext())) {
        error = "the UI layer did not start (see the log)";
        return nullptr;
    }
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    f->input_ = std::make_unique<InputDevices>(f->window_->sdl());
    return f;
}

FrontEnd::~FrontEnd() {
    // The controller must be closed before its SDL subsystem quits, so the devices are released
    // here; member destruction would run only after this body.
    input_.reset();
    if (window_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void FrontEnd::Attach(World& world) {
    profiler_.Attach(world);
    SyncScreen();
}

void FrontEnd::SyncScreen(const RenderTarget* target) {
    int w = 0, h = 0, ww = 0, wh = 0;
    if (target) {
        w = target->width();
        h = target->height();
        ww = w;
    } else {
        window_->DrawableSize(w, h);
        window_->WindowSize(ww, wh);
    }
    // The last argument is pixels per window point: a 2560-pixel drawable in a 1280-point window
    // gives 2. A target gives 1, and so does a zero window width.
    Screen::SetSize(w, h, ww > 0 ? static_cast<float>(w) / static_cast<float>(ww) : 1.f);
}

bool FrontEnd::PumpEvents(World& world) {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        imgui_.ProcessEvent(e);
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focus_.FocusLost(world.time());
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focus_.FocusGained(world.time());
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
        }
        // Repeats are left out so that holding F1 toggles once, and the continue keeps the press
        // from the game's input.
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1 && !e.key.repeat) {
            overlay_.Toggle();
            continue;
        }
        // ImGui's claim on the mouse counts only while the overlay is open; otherwise clicks go on
        // to the game.
        const bool overlayMouse = overlay_.visible && imgui_.WantsMouse();
        if (overlay_.visible && !overlayMouse && e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_RIGHT) {
            int ww = 1, wh = 1, dw = 1, dh = 1;
            window_->WindowSize(ww, wh);
            window_->DrawableSize(dw, dh);
            // Clicks arrive in window points but picking works in drawable pixels: x 100 in an
            // 800-point window with a 1600-pixel drawable becomes 200.
            overlay_.Pick(world, {e.button.x * dw / std::max(ww, 1), e.button.y * dh / std::max(wh, 1)}, dh);
        }
        input_->Handle(world, e, overlayMouse, overlay_.visible && imgui_.WantsKeyboard());
    }
    input_->ApplyCursor(world);
    // Runs after the queue is drained, so a scale the game wrote during its last step is zeroed
    // before the caller steps again.
    focus_.Hold(world.time());
    return open;
}

void FrontEnd::Render(World& world, const RenderTarget* target) {
    profiler_.RenderBegin();
    int w = 0, h = 0;
    if (target) {
        target->Bind();
        w = target->width();
        h = target->height();
    } else {
        RenderTarget::BindWindow();
        window_->DrawableSize(w, h);
    }
    scene_.Render(world, w, h);
    imgui_.BeginFrame(w, h);
    // The background list lies behind ImGui's windows, so the overlay stays on top of the game's
    // UI.
    ui_.Draw(world, *ImGui::GetBackgroundDrawList(), imgui_.uiFont(), imgui_.boldFont(), w, h);
    overlay_.Draw(world, profiler_, scene_.stats());
    imgui_.EndFrame();
    profiler_.RenderSubmitted();
    if (profiler_.finishGl) glFinish();
    profiler_.RenderEnd(world);
}

}  // namespace qm
