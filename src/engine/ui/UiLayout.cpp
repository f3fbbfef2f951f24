#include "engine/ui/UiLayout.h"

#include "engine/scene/ComponentCast.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace qm {

bool UiLayout::HasCanvasAbove(const GameObject& object) {
    for (const GameObject* o = object.parent(); o; o = o->parent())
        if (o->GetComponent<Canvas>()) return true;
    return false;
}

void UiLayout::Run(std::vector<Canvas*>& canvases, Vec2 canvasSize, std::vector<UiDrawItem>& out) {
    out.clear();
    // Insertion sort: few canvases, stable, and no buffer to allocate.
    for (size_t i = 1; i < canvases.size(); ++i)
        for (size_t j = i; j > 0 && canvases[j - 1]->sortOrder > canvases[j]->sortOrder; --j)
            std::swap(canvases[j - 1], canvases[j]);
    for (Canvas* canvas : canvases) {
        GameObject& root = canvas->gameObject();
        if (!root.activeInHierarchy() || HasCanvasAbove(root)) continue;
        Inherited top;
        top.rect = Rect{0, 0, canvasSize.x, canvasSize.y};
        top.sortOrder = canvas->sortOrder;
        Visit(root, top, true, out);
    }
}

void UiLayout::Visit(GameObject& object, const Inherited& parent, bool isRoot, std::vector<UiDrawItem>& out) {
    RectTransform* rt = nullptr;
    const CanvasGroup* group = nullptr;
    const Slider* slider = nullptr;
    const Button* button = nullptr;
    // The enabled graphics come out of the same walk over the components; an object with more
    // than a few is walked again for the rest (the walk touches every component, the dear part).
    constexpr int kGraphicsAtOnce = 4;
    const Graphic* graphics[kGraphicsAtOnce];
    int graphicCount = 0;
    bool moreGraphics = false;
    for (const auto& c : object.components()) {
        auto* ui = ComponentCast::To<UiComponent>(c.get());
        if (!ui) continue;
        switch (ui->uiKind()) {
            case UiKind::RectTransform: rt = static_cast<RectTransform*>(ui); break;
            case UiKind::CanvasGroup: if (ui->enabled()) group = static_cast<const CanvasGroup*>(ui); break;
            case UiKind::Slider: slider = static_cast<const Slider*>(ui); break;
            case UiKind::Button: if (ui->enabled()) button = static_cast<const Button*>(ui); break;
            case UiKind::Image:
            case UiKind::Text:
                if (!ui->enabled()) break;
                if (graphicCount < kGraphicsAtOnce) graphics[graphicCount++] = static_cast<const Graphic*>(ui);
                else moreGraphics = true;
                break;
            default: break;
        }
    }

    Inherited self = parent;
    if (isRoot) {
        self.mapping = UiMapping{};
    } else {
        // The rect in the parent's space, and the pivot it scales about.
        Rect r = parent.rect;
        Vec2 pivot = r.Center();
        if (rt) {
            const Vec2 a0 = r.Min() + rt->anchorMin * r.Size();
            const Vec2 a1 = r.Min() + rt->anchorMax * r.Size();
            const Vec2 size = (a1 - a0) + rt->sizeDelta;
            pivot = a0 + (a1 - a0) * rt->pivot + rt->anchoredPosition();
            const Vec2 min = pivot - size * rt->pivot;
            r = Rect{min.x, min.y, size.x, size.y};
        }
        const Vec2 s = Vec2(object.transform().localScale());
        self.mapping.offset = parent.mapping.offset + parent.mapping.scale * pivot * (1.f - s);
        self.mapping.scale = parent.mapping.scale * s;
        self.rect = r;
    }
    const Rect canvasRect = self.mapping.Apply(self.rect);
    if (rt) {
        rt->localRect_ = self.rect;
        rt->space_ = self.mapping;
        rt->canvasRect_ = canvasRect;
    }
    if (group) {
        self.alpha *= group->alpha;
        self.blocks = self.blocks && group->blocksRaycasts;
    }
    if (slider) slider->ApplyFill();

    const Color tint = button ? button->Tint() : Color{};
    const auto draw = [&](const Graphic* g) {
        UiDrawItem& item = out.emplace_back();
        item.graphic = g;
        item.rect = canvasRect;
        item.color = Color{g->color.r * tint.r, g->color.g * tint.g, g->color.b * tint.b,
                           g->color.a * tint.a * self.alpha};
        item.hittable = g->raycastTarget && self.blocks;
        item.sortOrder = self.sortOrder;
    };
    if (!moreGraphics) {
        for (int i = 0; i < graphicCount; ++i) draw(graphics[i]);
    } else {
        for (const auto& c : object.components()) {
            const auto* ui = ComponentCast::To<const UiComponent>(c.get());
            if (!ui || !ui->enabled() || (ui->uiKind() != UiKind::Image && ui->uiKind() != UiKind::Text)) continue;
            draw(static_cast<const Graphic*>(ui));
        }
    }

    for (const auto& child : object.children())
        if (child->activeSelf()) Visit(*child, self, false, out);
}

}  // namespace qm
