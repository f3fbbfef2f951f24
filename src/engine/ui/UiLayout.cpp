/*
 * Turns the trees under the root canvases into rects and a flat draw list. Run sorts the canvases,
 * collects the roots and, if these differ from the planned ones, has Plan record the trees again;
 * Evaluate then computes the pass from the recorded nodes. As parents are recorded before their
 * children, one forward loop is enough, each node starting from its parent's entry in state_.
 * Resolve answers for a single object without the plan by climbing to its root canvas, and shares
 * Place with the pass so that both follow one rule.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>

#include "engine/scene/ComponentCast.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace qm {

// Looks for the component alone, not whether it is enabled, so a canvas below a disabled one still
// does not become a root.
bool UiLayout::HasCanvasAbove(const GameObject& object) {
    for (const GameObject* o = object.parent(); o; o = o->parent())
        if (o->GetComponent<Canvas>()) return true;
    return false;
}

void UiLayout::Place(const Rect& parentRect, const UiMapping& parentMapping, const RectTransform* rt,
                     const GameObject& object, Rect& rect, UiMapping& mapping) {
    // The rect in the parent's space, and the pivot it scales about.
    Rect r = parentRect;
    // Without a RectTransform the object keeps the parent's rect and scales about its centre.
    Vec2 pivot = r.Center();
    if (rt) {
        const Vec2 a0 = r.Min() + rt->anchorMin * r.Size();
        const Vec2 a1 = r.Min() + rt->anchorMax * r.Size();
        // Anchors are fractions of the parent's rect, and sizeDelta adds to the span between them.
        // In a 200x100 parent at the origin, anchors (0,0) and (1,1) with sizeDelta (-20,-10),
        // pivot (0.5,0.5) and no anchored position give size 180x90, pivot (100,50) and min
        // (10,5).
        const Vec2 size = (a1 - a0) + rt->sizeDelta;
        pivot = a0 + (a1 - a0) * rt->pivot + rt->anchoredPosition();
        const Vec2 min = pivot - size * rt->pivot;
        r = Rect{min.x, min.y, size.x, size.y};
    }
    const Vec2 s = Vec2(object.transform().localScale());
    // Scaling by s about the pivot sends a point p to pivot * (1 - s) + s * p, and the parent's
    // mapping is then applied to that. The pivot itself stays put: at 100 with s = 0.5 under an
    // identity parent, the offset is 50 and 50 + 0.5 * 100 = 100.
    mapping.offset = parentMapping.offset + parentMapping.scale * pivot * (1.f - s);
    mapping.scale = parentMapping.scale * s;
    rect = r;
}

bool UiLayout::IsRootCanvas(const GameObject& object) {
    const Canvas* canvas;
    const RectTransform* rt;
    FindParts(object, canvas, rt);
    return canvas && !HasCanvasAbove(object);
}

void UiLayout::FindParts(const GameObject& object, const Canvas*& canvas, const RectTransform*& rt) {
    canvas = nullptr;
    rt = nullptr;
    // Only Canvas builds a component of kind Canvas, only RectTransform one of kind RectTransform,
    // so the kind answers what the cast to either would.
    for (const auto& c : object.components()) {
        const auto* ui = ComponentCast::To<const UiComponent>(c.get());
        if (!ui) continue;
        if (ui->uiKind() == UiKind::Canvas && !canvas) canvas = static_cast<const Canvas*>(ui);
        else if (ui->uiKind() == UiKind::RectTransform && !rt) rt = static_cast<const RectTransform*>(ui);
        if (canvas && rt) return;
    }
}

bool UiLayout::Resolve(const GameObject& object, Vec2 canvasSize, Rect& rect, UiMapping& mapping) {
    const Canvas* canvas;
    const RectTransform* rt;
    FindParts(object, canvas, rt);
    if (canvas && !HasCanvasAbove(object)) {
        // A root canvas spans the whole canvas, as in the pass; a disabled one is not laid out.
        if (!object.activeInHierarchy() || !canvas->enabled()) return false;
        rect = Rect{0, 0, canvasSize.x, canvasSize.y};
        mapping = UiMapping{};
        return true;
    }
    return ResolveWidget(object, rt, canvasSize, rect, mapping);
}

bool UiLayout::ResolveWidget(const GameObject& object, const RectTransform* rt, Vec2 canvasSize, Rect& rect,
                             UiMapping& mapping) {
    const GameObject* parent = object.parent();
    Rect parentRect;
    UiMapping parentMapping;
    // The recursion climbs first and places on the way back, so each level has its parent's rect
    // and mapping ready. Running out of parents before a root canvas gives false all the way down.
    if (!object.activeInHierarchy() || !parent || !Resolve(*parent, canvasSize, parentRect, parentMapping)) return false;
    Place(parentRect, parentMapping, rt, object, rect, mapping);
    return true;
}

// Sorts the caller's list in place, so the next pass finds it nearly in order. Canvases with equal
// sortOrder are not swapped and keep their relative order.
void UiLayout::Run(std::vector<Canvas*>& canvases, Vec2 canvasSize, std::vector<UiDrawItem>& out) {
    out.clear();
    // Insertion sort: few canvases, stable, and no buffer to allocate.
    for (size_t i = 1; i < canvases.size(); ++i)
        for (size_t j = i; j > 0 && canvases[j - 1]->sortOrder > canvases[j]->sortOrder; --j)
            std::swap(canvases[j - 1], canvases[j]);
    CollectRoots(canvases);
    // Lengths are compared too, so a root added or removed counts as a change. So does a new
    // order: if a sortOrder edit makes A, B into B, A, the plan is made again, because its nodes
    // follow draw order.
    const bool planHolds = std::equal(roots_.begin(), roots_.end(), planned_.begin(), planned_.end(),
                                      [](const Root& a, const Root& b) {
                                          return a.canvas == b.canvas && a.treeStamp == b.treeStamp;
                                      });
    if (!planHolds) Plan();
    Evaluate(canvasSize, out);
}

void UiLayout::CollectRoots(const std::vector<Canvas*>& canvases) {
    roots_.clear();
    for (const Canvas* canvas : canvases) {
        const GameObject& root = canvas->gameObject();
        if (!root.activeInHierarchy() || HasCanvasAbove(root)) continue;
        roots_.push_back(Root{canvas, root.treeStamp()});
    }
}

void UiLayout::Plan() {
    nodes_.clear();
    graphics_.clear();
    for (const Root& root : roots_) Record(root.canvas->gameObject(), root.canvas, -1);
    // Kept for the next pass to compare with, since CollectRoots refills roots_ each time.
    planned_ = roots_;
    // Evaluate indexes state_ by node, so the two must have the same length.
    state_.resize(nodes_.size());
}

void UiLayout::Record(GameObject& object, const Canvas* canvas, int parent) {
    Node node;
    node.object = &object;
    node.canvas = canvas;
    node.parent = parent;
    // The object's graphics form one unbroken slice of graphics_. The count must be taken before
    // the children are recorded, as they append to the same list.
    node.firstGraphic = static_cast<uint32_t>(graphics_.size());
    for (const auto& c : object.components()) {
        auto* ui = ComponentCast::To<UiComponent>(c.get());
        if (!ui) continue;
        switch (ui->uiKind()) {
            case UiKind::RectTransform: node.rt = static_cast<RectTransform*>(ui); break;
            // The enabled flags are read while planning and not in Evaluate, so switching one
            // takes effect only once the plan is made again.
            case UiKind::CanvasGroup: if (ui->enabled()) node.group = static_cast<const CanvasGroup*>(ui); break;
            case UiKind::Slider: node.slider = static_cast<const Slider*>(ui); break;
            case UiKind::Button: if (ui->enabled()) node.button = static_cast<const Button*>(ui); break;
            case UiKind::Image:
            case UiKind::Text:
                if (ui->enabled()) graphics_.push_back(static_cast<const Graphic*>(ui));
                break;
            default: break;
        }
    }
    node.graphicCount = static_cast<uint32_t>(graphics_.size()) - node.firstGraphic;
    const int self = static_cast<int>(nodes_.size());
    // Added before the children so that a parent's index is lower than theirs. Children refer to
    // it by index because nodes_ may reallocate as it grows.
    nodes_.push_back(node);
    // Children are passed no canvas even if they hold one: a nested canvas is placed like a widget
    // and inherits the root's sortOrder.
    for (const auto& child : object.children())
        if (child->activeSelf()) Record(*child, nullptr, self);
}

void UiLayout::Evaluate(Vec2 canvasSize, std::vector<UiDrawItem>& out) {
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const Node& node = nodes_[i];
        const RectTransform* rt = node.rt;
        Inherited self;
        if (node.parent < 0) {
            self.rect = Rect{0, 0, canvasSize.x, canvasSize.y};
            self.sortOrder = node.canvas->sortOrder;
        } else {
            const Inherited& parent = state_[static_cast<size_t>(node.parent)];
            // Carries alpha, blocks and sortOrder down; Place then replaces the rect and mapping
            // with the node's own.
            self = parent;
            Place(parent.rect, parent.mapping, rt, *node.object, self.rect, self.mapping);
        }
        const Rect canvasRect = self.mapping.Apply(self.rect);
        if (node.rt) {
            node.rt->localRect_ = self.rect;
            node.rt->space_ = self.mapping;
            node.rt->canvasRect_ = canvasRect;
        }
        // Group effects build up down the tree: alpha 0.5 inside alpha 0.5 gives 0.25, and once a
        // group lets the pointer through, no group below it can block again.
        if (node.group) {
            self.alpha *= node.group->alpha;
            self.blocks = self.blocks && node.group->blocksRaycasts;
        }
        // A fill below the slider comes later in the plan, so its Place already reads the new
        // anchor in this pass.
        if (node.slider) node.slider->ApplyFill();

        const Color tint = node.button ? node.button->Tint() : Color{};
        for (uint32_t g = 0; g < node.graphicCount; ++g) {
            const Graphic* graphic = graphics_[node.firstGraphic + g];
            UiDrawItem& item = out.emplace_back();
            item.graphic = graphic;
            item.rect = canvasRect;
            item.color = Color{graphic->color.r * tint.r, graphic->color.g * tint.g, graphic->color.b * tint.b,
                               graphic->color.a * tint.a * self.alpha};
            item.hittable = graphic->raycastTarget && self.blocks;
            item.sortOrder = self.sortOrder;
        }
        // Stored after the group was applied, so the children inherit its effect.
        state_[i] = self;
    }
}

}  // namespace qm
