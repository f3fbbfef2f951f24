#pragma once
// Draws the engine's UI over the scene through ImGui draw lists: the 3D texts first (they belong
// to the world), then the UI system's draw list in canvas order. Text sizes scale with the
// canvas; rich-text runs keep their colours; filled images draw their fill polygon.
struct ImDrawList;
struct ImFont;

namespace qm {

class World;
class UiSystem;
struct UiDrawItem;

class UiRenderer {
public:
    void Draw(World& world, ImDrawList& list, ImFont* font, ImFont* bold, int width, int height);

private:
    void DrawImage(const UiSystem& ui, const UiDrawItem& item, ImDrawList& list, ImFont* bold, float pixelsPerUnit);
    void DrawText(const UiSystem& ui, const UiDrawItem& item, ImDrawList& list, ImFont* font, float pixelsPerUnit);
    void DrawTexts3D(World& world, const UiSystem& ui, ImDrawList& list, ImFont* bold, int height);
};

}  // namespace qm
