/*
 * Draws texts placed in the world and then the canvas UI into an ImGui draw list, so the canvas
 * covers world texts where they overlap. Canvas items keep the order the UI system gives them, and
 * their rects are converted from y-up canvas units to y-down window pixels. Both kinds of text go
 * through LayOut, which splits coloured runs into measured lines, and then DrawLaidOut, which
 * aligns and emits them. The two steps share g_layout, so each text must be drawn before the next
 * is laid out.
 */
#include "frontend/UiRenderer.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "engine/camera/Camera.h"
#include "engine/ui/ImageFill.h"
#include "engine/ui/Text3D.h"
#include "engine/ui/UiSystem.h"
#include "engine/scene/World.h"
#include "frontend/SpriteArt.h"

namespace qm {
namespace {

ImU32 ToImColor(const Color& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, std::clamp(c.a, 0.f, 1.f)));
}

// Lines of a run list: each line is a range of (run, text) segments, broken at '\n'.
struct Segment {
    // A view into the run's text, not a copy, so that text must outlive the drawing of the layout.
    std::string_view text;
    Color color;
};
struct LaidOutText {
    static constexpr int kMaxSegments = 64;
    static constexpr int kMaxLines = 16;
    std::array<Segment, kMaxSegments> segments;
    // Line i owns the segments from lineStart[i] up to, not including, lineStart[i + 1]; the extra
    // entry closes the last line. Runs "Hi " and "you\nbye" give three segments and the starts 0,
    // 2, 3.
    std::array<int, kMaxLines + 1> lineStart{};
    std::array<float, kMaxLines> lineWidth{};
    int segmentCount = 0;
    int lineCount = 0;
};

// Splits each run at its newlines and adds the pieces to the current line, so a line can mix
// colours from several runs. The font and size must be the ones later given to DrawLaidOut, or the
// stored widths will not match what is drawn.
void LayOut(const std::vector<TextRun>& runs, const Color& widget, ImFont* font, float size, LaidOutText& out) {
    out.segmentCount = 0;
    out.lineCount = 1;
    out.lineStart[0] = 0;
    out.lineWidth[0] = 0;
    for (const TextRun& run : runs) {
        const Color c = run.Resolve(widget);
        std::string_view rest = run.text;
        while (out.segmentCount < LaidOutText::kMaxSegments) {
            const size_t nl = rest.find('\n');
            const std::string_view piece = rest.substr(0, nl);
            // An empty piece takes no segment, but its newline still starts a line: "a\n\nb" gives
            // three lines, the middle one blank.
            if (!piece.empty()) {
                out.segments[static_cast<size_t>(out.segmentCount++)] = {piece, c};
                out.lineWidth[static_cast<size_t>(out.lineCount - 1)] +=
                    font->CalcTextSizeA(size, 1e9f, 0.f, piece.data(), piece.data() + piece.size()).x;
            }
            // Stopping at kMaxLines keeps the writes below inside the arrays and leaves the last
            // lineStart entry free for the closing index.
            if (nl == std::string_view::npos || out.lineCount == LaidOutText::kMaxLines) break;
            out.lineStart[static_cast<size_t>(out.lineCount)] = out.segmentCount;
            out.lineWidth[static_cast<size_t>(out.lineCount)] = 0;
            ++out.lineCount;
            rest = rest.substr(nl + 1);
        }
    }
    out.lineStart[static_cast<size_t>(out.lineCount)] = out.segmentCount;
}

// Draws laid-out text with its block anchored in the pixel box (x0, y0)-(x1, y1) (top-left origin).
void DrawLaidOut(const LaidOutText& t, ImDrawList& list, ImFont* font, float size, TextAnchor anchor, ImVec2 p0, ImVec2 p1) {
    // The anchor's value is read as a 3 x 3 grid, row by row, so the enumerators' order matters: 5
    // gives column 2 and row 1, which is right-aligned and vertically centred.
    const int a = static_cast<int>(anchor);
    const int column = a % 3, row = a / 3;
    const float blockHeight = size * static_cast<float>(t.lineCount);
    float y = row == 0 ? p0.y : row == 1 ? (p0.y + p1.y - blockHeight) * 0.5f : p1.y - blockHeight;
    for (int line = 0; line < t.lineCount; ++line) {
        const float w = t.lineWidth[static_cast<size_t>(line)];
        float x = column == 0 ? p0.x : column == 1 ? (p0.x + p1.x - w) * 0.5f : p1.x - w;
        for (int s = t.lineStart[static_cast<size_t>(line)]; s < t.lineStart[static_cast<size_t>(line + 1)]; ++s) {
            const Segment& seg = t.segments[static_cast<size_t>(s)];
            const char* b = seg.text.data();
            const char* e = b + seg.text.size();
            list.AddText(font, size, ImVec2(x, y), ToImColor(seg.color), b, e);
            // Advancing by the measured width places the next segment, perhaps in another colour,
            // directly after this one.
            x += font->CalcTextSizeA(size, 1e9f, 0.f, b, e).x;
        }
        y += size;
    }
}

// A round image filled radially sweeps a pie slice of the ellipse, not of its rect.
void DrawRadialEllipse(const UiSystem& ui, const Image& image, const Rect& rect, ImU32 color, ImDrawList& list) {
    // Unit directions in y-up canvas space for fill origins 0 to 3: bottom, right, top, left.
    static constexpr Vec2 kStarts[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    const Vec2 start = kStarts[std::clamp(image.fillOrigin, 0, 3)];
    const float sweep = std::clamp(image.fillAmount, 0.f, 1.f) * 6.2831853f;
    const float sign = image.fillClockwise ? -1.f : 1.f;  // canvas y is up: clockwise is negative
    // A full turn takes 48 triangles and smaller sweeps proportionally fewer: an amount of 0.1
    // gives 4.8, rounded up to 5. The minimum of 1 keeps the division by steps valid at a zero
    // fill.
    const int steps = std::max(1, static_cast<int>(std::ceil(48.f * sweep / 6.2831853f)));
    const Vec2 centre = ui.CanvasToWindow(rect.Center());
    const Vec2 half = rect.Size() * 0.5f;
    // Rotates the start direction on the unit circle and only then scales it by the half size,
    // which turns the circle into the rect's ellipse. From the bottom (0, -1), a clockwise quarter
    // turn reaches the left (-1, 0).
    auto at = [&](float a) {
        const float c = std::cos(sign * a), s = std::sin(sign * a);
        const Vec2 unit(start.x * c - start.y * s, start.x * s + start.y * c);
        const Vec2 p = ui.CanvasToWindow(rect.Center() + unit * half);
        return ImVec2(p.x, p.y);
    };
    ImVec2 prev = at(0.f);
    for (int i = 1; i <= steps; ++i) {
        const ImVec2 next = at(sweep * static_cast<float>(i) / static_cast<float>(steps));
        list.AddTriangleFilled(ImVec2(centre.x, centre.y), prev, next, color);
        prev = next;
    }
}

LaidOutText g_layout;  // one text at a time; kept to spare the stack and the heap

}  // namespace

void UiRenderer::Draw(World& world, ImDrawList& list, ImFont* font, ImFont* bold, int width, int height) {
    UiSystem* ui = world.FindSystem<UiSystem>();
    // Without the UI system or either font nothing is drawn, world texts included.
    if (!ui || !font || !bold) return;
    (void)width;
    DrawTexts3D(world, *ui, list, bold, height);
    const float pixelsPerUnit = ui->ScaleFactor();
    for (const UiDrawItem& item : ui->DrawList()) {
        if (item.color.a <= 0.f) continue;
        if (item.image()) DrawImage(*ui, item, list, bold, pixelsPerUnit);
        else if (item.text()) DrawText(*ui, item, list, font, pixelsPerUnit);
    }
}

void UiRenderer::DrawImage(const UiSystem& ui, const UiDrawItem& item, ImDrawList& list, ImFont* bold, float pixelsPerUnit) {
    const Image& image = *item.image();
    const ImU32 color = ToImColor(item.color);
    // Canvas is y-up; the window is y-down, so the rect's top-left comes from its max y.
    const Vec2 tl = ui.CanvasToWindow({item.rect.x, item.rect.y + item.rect.h});
    const Vec2 br = ui.CanvasToWindow({item.rect.x + item.rect.w, item.rect.y});
    const SpriteArt art = SpriteArt::For(image.sprite);
    // A filled image at full amount skips this branch and is drawn like any other. Below that,
    // panels and glyphs are drawn as a flat polygon without rounding, border or glyph.
    if (image.imageType == ImageType::Filled && image.fillAmount < 1.f) {
        if (art.kind == SpriteArtKind::Ellipse && image.fillMethod == FillMethod::Radial360) {
            DrawRadialEllipse(ui, image, item.rect, color, list);
            return;
        }
        ImageFill::Points points;
        const int n = ImageFill::Polygon(image, item.rect, points);
        // Fans the polygon out from its first point, so n points give n - 2 triangles and fewer
        // than three give none. The whole outline must be visible from that point for the fan to
        // match it.
        for (int i = 1; i + 1 < n; ++i) {
            const Vec2 a = ui.CanvasToWindow(points[0]);
            const Vec2 b = ui.CanvasToWindow(points[static_cast<size_t>(i)]);
            const Vec2 c = ui.CanvasToWindow(points[static_cast<size_t>(i + 1)]);
            list.AddTriangleFilled({a.x, a.y}, {b.x, b.y}, {c.x, c.y}, color);
        }
        return;
    }
    const ImVec2 p0(tl.x, tl.y), p1(br.x, br.y);
    switch (art.kind) {
        case SpriteArtKind::Rect: list.AddRectFilled(p0, p1, color); break;
        case SpriteArtKind::Ellipse: {
            const ImVec2 c((p0.x + p1.x) * 0.5f, (p0.y + p1.y) * 0.5f);
            list.AddCircleFilled(c, std::min(p1.x - p0.x, p1.y - p0.y) * 0.5f, color, 40);
            break;
        }
        case SpriteArtKind::Panel: {
            // Rounding follows the shorter side: a 200 x 50 pixel panel gets corners of 9 pixels.
            const float rounding = std::min(p1.x - p0.x, p1.y - p0.y) * 0.18f;
            list.AddRectFilled(p0, p1, color, rounding);
            // The border takes its alpha from the item so both fade together. It is 3 canvas units
            // thick but at least one pixel, so it survives a small scale factor.
            list.AddRect(p0, p1, ToImColor({1, 1, 1, item.color.a * 0.35f}), rounding, 0, std::max(1.f, 3.f * pixelsPerUnit));
            break;
        }
        case SpriteArtKind::Glyph: {
            // Only the rect's height sets the glyph's size, 40 pixels for a height of 50; the
            // measured extent then centres it on both axes.
            const float size = (p1.y - p0.y) * 0.8f;
            const ImVec2 extent = bold->CalcTextSizeA(size, 1e9f, 0.f, art.glyph);
            list.AddText(bold, size, ImVec2((p0.x + p1.x - extent.x) * 0.5f, (p0.y + p1.y - extent.y) * 0.5f), color, art.glyph);
            break;
        }
    }
}

void UiRenderer::DrawText(const UiSystem& ui, const UiDrawItem& item, ImDrawList& list, ImFont* font, float pixelsPerUnit) {
    const Text& text = *item.text();
    const float size = text.fontSize * pixelsPerUnit;
    // Text under a pixel high is skipped before the cost of layout.
    if (size < 1.f) return;
    LayOut(text.Runs(), item.color, font, size, g_layout);
    const Vec2 tl = ui.CanvasToWindow({item.rect.x, item.rect.y + item.rect.h});
    const Vec2 br = ui.CanvasToWindow({item.rect.x + item.rect.w, item.rect.y});
    DrawLaidOut(g_layout, list, font, size, text.alignment, {tl.x, tl.y}, {br.x, br.y});
}

void UiRenderer::DrawTexts3D(World& world, const UiSystem& ui, ImDrawList& list, ImFont* bold, int height) {
    (void)world;
    const Camera* cam = Camera::main();
    if (!cam) return;
    // At depth z the view is 2 * z * tanHalf units high, which gives the pixels per unit used
    // below. With a 60 degree field of view, depth 10 and a height of 1080, one unit covers about
    // 93.5 pixels.
    const float tanHalf = std::tan(glm::radians(cam->fieldOfView) * 0.5f);
    for (const Text3D* t : ui.Texts3D()) {
        if (!t->isActiveAndEnabled() || t->color.a <= 0.f) continue;
        const Vec3 s = cam->WorldToScreenPoint(t->transform().position());
        // Skips texts behind the camera or nearer than the near plane, before their depth is used
        // as a divisor.
        if (s.z <= cam->nearClipPlane) continue;
        // World units per line become pixels at the text's depth.
        const float size = t->fontSize * t->transform().lossyScale().y * static_cast<float>(height) / (2.f * s.z * tanHalf);
        if (size < 2.f) continue;
        LayOut(t->Runs(), t->color, bold, size, g_layout);
        // The camera's screen y counts up from the bottom while ImGui's counts down from the top:
        // 1000 of 1080 becomes 80.
        const ImVec2 at(s.x, static_cast<float>(height) - s.y);
        // Passing the same point as both corners makes the box empty, so alignment acts around the
        // point itself: a centred text straddles it and a right-aligned one ends at it.
        DrawLaidOut(g_layout, list, bold, size, t->alignment, at, at);
    }
}

}  // namespace qm
