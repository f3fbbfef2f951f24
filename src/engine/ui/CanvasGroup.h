#pragma once
// Fades, locks and lets pointer input through a whole subtree: alpha multiplies into every
// widget below; interactable false makes the buttons below refuse clicks; blocksRaycasts false
// makes the widgets below invisible to the pointer, so presses reach whatever lies beneath.
// Nested groups combine (alphas multiply, the flags must all be true).
#include "engine/ui/UiComponent.h"

namespace qm {

class CanvasGroup : public UiComponent {
public:
    CanvasGroup() : UiComponent(UiKind::CanvasGroup) {}

    float alpha = 1.f;  // a plain field: tweens drive it through a setter callback
    bool interactable = true;
    bool blocksRaycasts = true;

    void visit(FieldVisitor& v) override;
};

}  // namespace qm
