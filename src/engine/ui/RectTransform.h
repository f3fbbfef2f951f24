#pragma once
// Where a widget sits inside its parent's rect: anchors (fractions of the parent rect), a pivot
// (fraction of its own rect) and a size added to the anchor span. The position of the pivot
// relative to the anchors is the object's transform local position (x, y), so move tweens and
// SetLocalPosition move widgets; the transform's local scale scales a widget about its pivot.
//
//   centred 200x80 button:   anchors (0.5, 0.5), pivot (0.5, 0.5), sizeDelta (200, 80)
//   stretched over parent:   anchorMin (0, 0), anchorMax (1, 1), sizeDelta (0, 0)
#include <cstdint>

#include "engine/ui/Rect.h"
#include "engine/ui/UiComponent.h"

namespace qm {

class UiSystem;

class RectTransform : public UiComponent {
public:
    RectTransform() : UiComponent(UiKind::RectTransform) {}

    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 sizeDelta{100.f};

    void SetStretch();  // fill the parent rect exactly
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);

    // From the layout pass (run first when one is due): the rect in canvas units, scales applied.
    const Rect& rect() const;
    // The pivot in canvas units, and placing it there (screen-placed widgets such as HP bars).
    // Uses the parent's rect as it stands (worked out along its parents, no whole pass), so a
    // widget just parented is placed right at once. Under a parent scaled to zero it stays where
    // it is.
    Vec2 canvasPosition() const;
    void SetCanvasPosition(Vec2 canvasPoint);
    // The same from a projected screen point (pixels, bottom-left origin: Camera::WorldToScreenPoint).
    void SetScreenPosition(Vec2 screenPoint);

    void visit(FieldVisitor& v) override;

    // --- written by the layout ---
    // Own rect in own space (which matches the parent's space but for the own scale).
    Rect localRect_;
    // Own space to canvas, for this widget's children.
    UiMapping space_;
    Rect canvasRect_;

private:
    // The parent's rect and mapping (the canvas itself at the root), for the canvas size now.
    void ParentSpace(Vec2 canvasSize, Rect& rect, UiMapping& mapping) const;

    // The parent's rect and mapping as ParentSpace last worked them out, for a parent widget
    // right under a root canvas (HP bars under their panel: placed every physics step), with all
    // they were worked out from. They hold while the canvas tree keeps its shape (its root's
    // treeStamp: objects, components, activity, enabling), the parent's transform keeps its
    // version, and the parent's rect fields and the canvas size read the same, bit for bit.
    struct ParentMemo {
        struct Inputs {
            Vec2 anchorMin{0.f}, anchorMax{0.f}, pivot{0.f}, sizeDelta{0.f}, canvasSize{0.f};
        };
        const GameObject* parent = nullptr;  // null: nothing kept
        const GameObject* root = nullptr;
        const RectTransform* rt = nullptr;  // the parent's
        uint64_t rootStamp = 0;
        uint32_t poseVersion = 0;
        Inputs inputs;
        Rect rect;
        UiMapping mapping;
    };
    static ParentMemo::Inputs MemoInputs(const RectTransform& parentRt, Vec2 canvasSize);
    bool MemoHolds(const GameObject& parent, Vec2 canvasSize) const;
    void Remember(const GameObject& parent, const RectTransform& parentRt, Vec2 canvasSize, const Rect& rect,
                  const UiMapping& mapping) const;
    mutable ParentMemo memo_;
    void PlaceAt(Vec2 canvasSize, Vec2 canvasPoint);
    Vec2 AnchorReference(const Rect& parentRect) const;
};

}  // namespace qm
