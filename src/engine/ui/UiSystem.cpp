/*
 * Keeps the canvas scale, decides when a layout pass runs and turns pointer events into hits for
 * the router. FrameEnd marks the layout as due and Layout clears the mark, so reads between two
 * frame ends share one pass, while pointer events force their own. The registered canvases go into
 * that pass, and the draw list that comes out also serves hit testing.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace qm {
namespace {
template <class T>
void Remove(std::vector<T*>& list, T* item) {
    // Changes nothing when the item is not in the list.
    std::erase(list, item);
}
}  // namespace

UiSystem::UiSystem() : System(kOrder) {
    canvases_.reserve(16);
    texts3D_.reserve(64);
    drawList_.reserve(256);
    World::Current().GetSystem<InputSystem>().SetPointerSink(this);
}

Vec2 UiSystem::ScreenSize() const {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

float UiSystem::ScaleFactorAt(Vec2 screen) const {
    // The kept key first: only sizes that pass the check below are ever kept, so a key equal to
    // it would pass too.
    const ScaleKey key{screen, referenceResolution, match};
    if (scale_ != 0.f && key == scaleKey_) return scale_;
    if (screen.x <= 0.f || screen.y <= 0.f || referenceResolution.x <= 0.f || referenceResolution.y <= 0.f)
        return 1.f;
    const float w = std::log2(screen.x / referenceResolution.x);
    const float h = std::log2(screen.y / referenceResolution.y);
    scaleKey_ = key;
    // Blending logarithms makes opposite ratios cancel: half the reference width and twice its
    // height give w = -1 and h = 1, so match 0.5 yields 2^0 = 1, where a plain average would give
    // 1.25.
    scale_ = std::exp2(w + (h - w) * std::clamp(match, 0.f, 1.f));
    return scale_;
}

Vec2 UiSystem::WindowToCanvas(Vec2 px) const {
    // Window y runs down from the top, so it is flipped before scaling: at height 960 and scale
    // 0.5, pixel (0,0) becomes (0,1920).
    return Vec2(px.x, ScreenSize().y - px.y) / ScaleFactor();
}

Vec2 UiSystem::CanvasToWindow(Vec2 p) const {
    const Vec2 s = p * ScaleFactor();
    return {s.x, ScreenSize().y - s.y};
}

Vec2 UiSystem::ScreenToCanvas(Vec2 px) const { return px / ScaleFactor(); }

void UiSystem::Layout() {
    layoutDue_ = false;
    layout_.Run(canvases_, CanvasSize(), drawList_);
}

GameObject* UiSystem::HitTest(Vec2 p) {
    LayoutIfDue();
    // Walks from the end because later items are drawn on top; items that are not hittable let the
    // search go on to those beneath.
    for (auto it = drawList_.rbegin(); it != drawList_.rend(); ++it)
        if (it->hittable && it->rect.Contains(p)) return &it->graphic->gameObject();
    return nullptr;
}

// Each event lays out first: an earlier event's handlers may have opened or closed panels.
bool UiSystem::PointerDown(int id, Vec2 p) {
    Layout();
    GameObject* hit = HitTest(p);
    router_.Down(id, p, hit);
    return hit != nullptr;
}

void UiSystem::PointerMove(int id, Vec2 p) {
    Layout();
    router_.Move(id, p, HitTest(p));
}

void UiSystem::PointerUp(int id, Vec2 p) {
    Layout();
    router_.Up(id, p, HitTest(p));
}

void UiSystem::AddCanvas(Canvas& canvas) {
    // A canvas listed twice would be collected as two roots and drawn twice.
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}
void UiSystem::RemoveCanvas(Canvas& canvas) { Remove(canvases_, &canvas); }

void UiSystem::AddText3D(Text3D& text) {
    if (std::find(texts3D_.begin(), texts3D_.end(), &text) == texts3D_.end()) texts3D_.push_back(&text);
}
void UiSystem::RemoveText3D(Text3D& text) { Remove(texts3D_, &text); }

}  // namespace qm
