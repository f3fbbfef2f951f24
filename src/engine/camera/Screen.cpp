/*
 * Keeps the screen size and DPI scale in process-wide variables that SetSize writes and the
 * getters read; a DPI scale of zero or less becomes 1.
 */
#include "engine/camera/Screen.h"

#include <algorithm>

namespace qm {
namespace {
int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
float g_dpi = 1.f;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
float Screen::dpiScale() { return g_dpi; }

void Screen::SetSize(int width, int height, float dpiScale) {
    // A minimised window reports 0; keep projections finite.
    g_width = std::max(width, 1);
    g_height = std::max(height, 1);
    g_dpi = dpiScale > 0.f ? dpiScale : 1.f;
}

}  // namespace qm
