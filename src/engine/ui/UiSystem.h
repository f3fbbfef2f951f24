#pragma once
// The UI service: canvas scaling, the per-frame layout and draw list, pointer routing and the
// selected object, and the list of live 3D texts.
//
// Canvas units: the portrait reference resolution (1080x1920) scaled to the window with
// `match` between fitting the width (0) and the height (1), in log space; the canvas is the
// window divided by that scale, origin bottom-left, y up. The window size is the camera's
// Screen (headless 540x960, so the canvas is exactly 1080x1920); the window converts its pointer
// positions with WindowToCanvas, projected screen points (bottom-left origin) go through
// ScreenToCanvas.
//
// The layout is due at the end of every frame (after deferred destruction) and runs when
// something first reads it: the draw list, a hit test or a widget's rect (so a frame nobody draws,
// as in the headless simulator, lays nothing out). Each pointer event lays out afresh. Read
// after a frame, the result is the one a pass at the frame's end would have given.
#include <vector>

#include "engine/input/PointerSink.h"
#include "engine/scene/System.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UiDrawItem.h"
#include "engine/ui/UiLayout.h"

namespace qm {

class Canvas;
class Text3D;
class GameObject;

class UiSystem : public System, public PointerSink {
public:
    static constexpr int kOrder = 400;
    // Becomes the current world's pointer sink.
    UiSystem();

    Vec2 referenceResolution{1080.f, 1920.f};
    float match = 0.5f;

    Vec2 ScreenSize() const;
    float ScaleFactor() const { return ScaleFactorAt(ScreenSize()); }
    // The same for a screen size already read: a widget placed from a screen point needs the
    // size and the scale both, and reading the screen once per placement saves a third of it.
    float ScaleFactorAt(Vec2 screen) const;
    Vec2 CanvasSize() const {
        const Vec2 screen = ScreenSize();
        return screen / ScaleFactorAt(screen);
    }
    Vec2 WindowToCanvas(Vec2 pixelsFromTopLeft) const;
    Vec2 CanvasToWindow(Vec2 canvasPoint) const;
    Vec2 ScreenToCanvas(Vec2 pixelsFromBottomLeft) const;

    // Lays out now; LayoutIfDue only when a frame has ended since the last layout.
    void Layout();
    void LayoutIfDue() {
        if (layoutDue_) Layout();
    }
    const std::vector<UiDrawItem>& DrawList() {
        LayoutIfDue();
        return drawList_;
    }
    // The topmost widget that takes the pointer at a canvas point (from the last layout).
    GameObject* HitTest(Vec2 canvasPoint);

    bool PointerDown(int pointerId, Vec2 canvasPosition) override;
    void PointerMove(int pointerId, Vec2 canvasPosition) override;
    void PointerUp(int pointerId, Vec2 canvasPosition) override;

    // The object the last press selected (the button pressed), as the logic asks for it.
    GameObject* SelectedObject() const { return router_.Selected(); }

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    void AddText3D(Text3D& text);
    void RemoveText3D(Text3D& text);
    const std::vector<Text3D*>& Texts3D() const { return texts3D_; }

    void FrameEnd() override { layoutDue_ = true; }

private:
    // The scale for the last screen size and settings asked about (two logarithms and a power
    // each time otherwise, and every HP bar placed asks).
    struct ScaleKey {
        Vec2 screen{0.f};
        Vec2 reference{0.f};
        float match = 0.f;
        friend bool operator==(const ScaleKey&, const ScaleKey&) = default;
    };
    mutable ScaleKey scaleKey_;
    mutable float scale_ = 0.f;  // 0: not worked out yet
    bool layoutDue_ = false;
    std::vector<Canvas*> canvases_;
    std::vector<Text3D*> texts3D_;
    std::vector<UiDrawItem> drawList_;
    UiLayout layout_;
    PointerRouter router_;
};

}  // namespace qm
