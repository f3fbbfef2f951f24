#pragma once
// The ImGui context of the window: SDL2 and OpenGL3 back ends and the DejaVu fonts. The game's UI
// and the debug overlay both draw through it; sizes are in framebuffer pixels.
struct ImFont;
struct SDL_Window;
union SDL_Event;

namespace qm {

class ImGuiLayer {
public:
    ImGuiLayer() = default;
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    // False (logged) when the fonts are missing or a back end does not start.
    bool Init(SDL_Window* window, void* glContext);
    void ProcessEvent(const SDL_Event& e);
    void BeginFrame(int width, int height);
    void EndFrame();  // draws into the bound framebuffer
    bool WantsMouse() const;
    bool WantsKeyboard() const;

    ImFont* uiFont() const { return uiFont_; }      // game text, large for crisp scaling
    ImFont* boldFont() const { return boldFont_; }  // 3D texts and icons
    static constexpr float kUiFontPixels = 48.f;

private:
    bool started_ = false;
    ImFont* uiFont_ = nullptr;
    ImFont* boldFont_ = nullptr;
};

}  // namespace qm
