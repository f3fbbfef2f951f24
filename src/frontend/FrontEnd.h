#pragma once
// The window layer as one piece: the window, its ImGui layer, the scene and UI renderers, the
// input devices, the focus pause, the frame profiler and the debug overlay. The app opens one,
// then per frame: PumpEvents, step the world, Render, Present.
#include <memory>
#include <string>

#include "frontend/DebugOverlay.h"
#include "frontend/FocusPause.h"
#include "frontend/FrameProfiler.h"
#include "frontend/ImGuiLayer.h"
#include "frontend/InputDevices.h"
#include "frontend/SceneRenderer.h"
#include "frontend/UiRenderer.h"
#include "frontend/Window.h"

namespace qm {

class World;
class RenderTarget;

class FrontEnd {
public:
    // Null with `error` set when no window or GL context can be had.
    static std::unique_ptr<FrontEnd> Open(const WindowOptions& options, std::string& error);
    ~FrontEnd();

    // Hooks the profiler into the world and sizes the screen; call once per world.
    void Attach(World& world);
    // Handles pending window events; false once the player closed the window.
    bool PumpEvents(World& world);
    // Sets the engine's screen to the drawable (or `target`) size; call before stepping.
    void SyncScreen(const RenderTarget* target = nullptr);
    // Draws scene, UI and overlay into the window's back buffer or into `target`.
    void Render(World& world, const RenderTarget* target = nullptr);
    void Present() {
        profiler_.PresentBegin();
        window_->Swap();
        profiler_.PresentEnd();
    }

    Window& window() { return *window_; }
    FocusPause& focus() { return focus_; }
    DebugOverlay& overlay() { return overlay_; }
    FrameProfiler& profiler() { return profiler_; }
    const SceneRenderer& scene() const { return scene_; }

private:
    FrontEnd() = default;
    std::unique_ptr<Window> window_;
    ImGuiLayer imgui_;
    SceneRenderer scene_;
    UiRenderer ui_;
    std::unique_ptr<InputDevices> input_;
    FocusPause focus_;
    FrameProfiler profiler_;
    DebugOverlay overlay_;
};

}  // namespace qm
