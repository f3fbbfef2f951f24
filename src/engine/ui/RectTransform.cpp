#include "engine/ui/RectTransform.h"

#include <cstring>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"

namespace qm {
namespace {
// Content files give two-component values as three-component ones; z is ignored.
void Field2(FieldVisitor& v, const char* name, Vec2& value) {
    Vec3 wide(value, 0.f);
    v.Field(name, wide);
    value = Vec2(wide);
}
}  // namespace

QM_REGISTER_COMPONENT(RectTransform);

void RectTransform::visit(FieldVisitor& v) {
    Field2(v, "anchorMin", anchorMin);
    Field2(v, "anchorMax", anchorMax);
    Field2(v, "pivot", pivot);
    Field2(v, "sizeDelta", sizeDelta);
}

void RectTransform::SetStretch() {
    anchorMin = Vec2(0.f);
    anchorMax = Vec2(1.f);
    sizeDelta = Vec2(0.f);
    SetAnchoredPosition(Vec2(0.f));
}

Vec2 RectTransform::anchoredPosition() const { return Vec2(transform().localPosition()); }

void RectTransform::SetAnchoredPosition(Vec2 p) {
    transform().SetLocalPosition(Vec3(p, transform().localPosition().z));
}

const Rect& RectTransform::rect() const {
    if (UiSystem* ui = World::Current().FindSystem<UiSystem>()) ui->LayoutIfDue();
    return canvasRect_;
}

namespace {
const GameObject& RootOf(const GameObject& object) {
    const GameObject* o = &object;
    while (o->parent()) o = o->parent();
    return *o;
}
}  // namespace

RectTransform::ParentMemo::Inputs RectTransform::MemoInputs(const RectTransform& parentRt, Vec2 canvasSize) {
    return {parentRt.anchorMin, parentRt.anchorMax, parentRt.pivot, parentRt.sizeDelta, canvasSize};
}

bool RectTransform::MemoHolds(const GameObject& parent, Vec2 canvasSize) const {
    static_assert(sizeof(ParentMemo::Inputs) == 10 * sizeof(float), "no padding: inputs compare bit for bit");
    if (memo_.parent != &parent) return false;
    const GameObject& root = RootOf(parent);
    // The stamp first: while it holds, the parent keeps its components (memo_.rt lives).
    if (&root != memo_.root || root.treeStamp() != memo_.rootStamp) return false;
    if (parent.transform().version() != memo_.poseVersion) return false;
    const ParentMemo::Inputs now = MemoInputs(*memo_.rt, canvasSize);
    return std::memcmp(&now, &memo_.inputs, sizeof now) == 0;
}

void RectTransform::Remember(const GameObject& parent, const RectTransform& parentRt, Vec2 canvasSize,
                             const Rect& rect, const UiMapping& mapping) const {
    // Only the one shape whose inputs the memo holds: deeper parents have rect fields of their own.
    if (!parent.parent() || !UiLayout::IsRootCanvas(*parent.parent())) return;
    const GameObject& root = RootOf(parent);
    memo_.parent = &parent;
    memo_.root = &root;
    memo_.rt = &parentRt;
    memo_.rootStamp = root.treeStamp();
    memo_.poseVersion = parent.transform().version();
    memo_.inputs = MemoInputs(parentRt, canvasSize);
    memo_.rect = rect;
    memo_.mapping = mapping;
}

void RectTransform::ParentSpace(Vec2 size, Rect& rect, UiMapping& mapping) const {
    GameObject* parent = gameObject().parent();
    if (parent && MemoHolds(*parent, size)) {
        rect = memo_.rect;
        mapping = memo_.mapping;
        return;
    }
    const Canvas* canvas = nullptr;
    const RectTransform* p = nullptr;
    if (parent) UiLayout::FindParts(*parent, canvas, p);
    if (!canvas && p) {
        // A parent no pass reaches keeps what the last pass that reached it wrote.
        if (UiLayout::ResolveWidget(*parent, p, size, rect, mapping)) {
            Remember(*parent, *p, size, rect, mapping);
            return;
        }
        rect = p->localRect_;
        mapping = p->space_;
        return;
    }
    mapping = UiMapping{};
    rect = Rect{0, 0, size.x, size.y};
}

Vec2 RectTransform::AnchorReference(const Rect& parentRect) const {
    const Vec2 a0 = parentRect.Min() + anchorMin * parentRect.Size();
    const Vec2 a1 = parentRect.Min() + anchorMax * parentRect.Size();
    return a0 + (a1 - a0) * pivot;
}

Vec2 RectTransform::canvasPosition() const {
    Rect parentRect;
    UiMapping mapping;
    ParentSpace(World::Current().GetSystem<UiSystem>().CanvasSize(), parentRect, mapping);
    return mapping.Apply(AnchorReference(parentRect) + anchoredPosition());
}

void RectTransform::SetCanvasPosition(Vec2 canvasPoint) {
    PlaceAt(World::Current().GetSystem<UiSystem>().CanvasSize(), canvasPoint);
}

void RectTransform::SetScreenPosition(Vec2 screenPoint) {
    // One read of the screen and its scale for both the point and the canvas size (HP bars are
    // placed every physics step): the same values as ScreenToCanvas and CanvasSize give.
    const UiSystem& ui = World::Current().GetSystem<UiSystem>();
    const Vec2 screen = ui.ScreenSize();
    const float scale = ui.ScaleFactorAt(screen);
    PlaceAt(screen / scale, screenPoint / scale);
}

void RectTransform::PlaceAt(Vec2 canvasSize, Vec2 canvasPoint) {
    Rect parentRect;
    UiMapping mapping;
    ParentSpace(canvasSize, parentRect, mapping);
    // A parent scaled to nothing (a panel popping open) shows nothing: there is no place to solve.
    if (mapping.scale.x == 0.f || mapping.scale.y == 0.f) return;
    SetAnchoredPosition(mapping.Inverse(canvasPoint) - AnchorReference(parentRect));
}

}  // namespace qm
