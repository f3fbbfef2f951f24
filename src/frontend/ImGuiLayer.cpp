#include "frontend/ImGuiLayer.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <filesystem>

#include "engine/core/Log.h"

namespace qm {
namespace {

// Latin text plus the arrows, shapes and symbols that stand in for icons until art exists.
const ImWchar kGlyphs[] = {0x0020, 0x00FF, 0x2190, 0x21FF, 0x25A0, 0x25FF, 0x2600, 0x26FF, 0x2700, 0x27BF, 0};

ImFont* LoadFont(const char* file, float pixels) {
    const std::filesystem::path path = std::filesystem::path(QM_FONT_DIR) / file;
    if (!std::filesystem::exists(path)) {
        Log::Error("font missing: " + path.string() + " (install fonts-dejavu-core)");
        return nullptr;
    }
    ImFontConfig config;
    config.OversampleH = 1;  // large sizes need no oversampling; keeps the atlas small
    return ImGui::GetIO().Fonts->AddFontFromFileTTF(path.string().c_str(), pixels, &config, kGlyphs);
}

}  // namespace

bool ImGuiLayer::Init(SDL_Window* window, void* glContext) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    started_ = true;
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the game
    io.Fonts->AddFontDefault();
    uiFont_ = LoadFont("DejaVuSans.ttf", kUiFontPixels);
    boldFont_ = LoadFont("DejaVuSans-Bold.ttf", kUiFontPixels);
    if (!uiFont_ || !boldFont_) return false;
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext) || !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        Log::Error("ImGui back ends did not start");
        return false;
    }
    return true;
}

ImGuiLayer::~ImGuiLayer() {
    if (!started_) return;
    if (ImGui::GetIO().BackendRendererUserData) ImGui_ImplOpenGL3_Shutdown();
    if (ImGui::GetIO().BackendPlatformUserData) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void ImGuiLayer::ProcessEvent(const SDL_Event& e) { ImGui_ImplSDL2_ProcessEvent(&e); }

void ImGuiLayer::BeginFrame(int width, int height) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // Draw in framebuffer pixels (offscreen targets differ from the window; high-DPI doubles it);
    // the mouse comes in window points, so scale it along.
    const ImVec2 points = io.DisplaySize;
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    if (points.x > 0 && points.y > 0 && io.MousePos.x > -1e30f)
        io.MousePos = ImVec2(io.MousePos.x * width / points.x, io.MousePos.y * height / points.y);
    ImGui::NewFrame();
}

void ImGuiLayer::EndFrame() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

bool ImGuiLayer::WantsMouse() const { return ImGui::GetIO().WantCaptureMouse; }
bool ImGuiLayer::WantsKeyboard() const { return ImGui::GetIO().WantCaptureKeyboard; }

}  // namespace qm
