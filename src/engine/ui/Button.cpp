/*
 * Turns pointer events into a hover and press state, a tint and clicks. The pointer callbacks set
 * two flags, which State ranks below interactability and Tint maps to a colour on request. Pointer
 * clicks and calls from code meet in Click, which checks that the button may act.
 */
#include "engine/ui/Button.h"

#include "engine/scene/ComponentCast.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace qm {

QM_REGISTER_COMPONENT(Button);

// Hover, press and click count start from their defaults in a copy. A new content field must be
// added to this list, or copies lose it.
Button::Button(const Button& o)
    : UiComponent(o),
      PointerHandler(),
      interactable(o.interactable),
      onClickActions(o.onClickActions),
      normalColor(o.normalColor),
      highlightedColor(o.highlightedColor),
      pressedColor(o.pressedColor),
      disabledColor(o.disabledColor) {}

bool Button::IsInteractable() const {
    if (!interactable) return false;
    // Walks from the button's own object up to the root; one enabled group with interactable off
    // is enough to block it. The kind test is what makes the static_cast valid.
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        for (const auto& c : o->components()) {
            const auto* ui = ComponentCast::To<const UiComponent>(c.get());
            if (ui && ui->uiKind() == UiKind::CanvasGroup && ui->enabled() &&
                !static_cast<const CanvasGroup*>(ui)->interactable)
                return false;
        }
    }
    return true;
}

ButtonState Button::State() const {
    // The order is the priority: a button both hovered and pressed shows Pressed, and Disabled
    // beats both.
    if (!IsInteractable()) return ButtonState::Disabled;
    if (pressed_) return ButtonState::Pressed;
    if (hovered_) return ButtonState::Highlighted;
    return ButtonState::Normal;
}

Color Button::Tint() const {
    switch (State()) {
        case ButtonState::Normal: return normalColor;
        case ButtonState::Highlighted: return highlightedColor;
        case ButtonState::Pressed: return pressedColor;
        case ButtonState::Disabled: return disabledColor;
    }
    return normalColor;
}

void Button::Click() {
    if (!IsInteractable() || !isActiveAndEnabled()) return;
    // Counted first, so an action or listener that reads ClickCount already sees this click.
    ++clicks_;
    SceneAction::InvokeAll(onClickActions, gameObject().name);
    onClick.Invoke();
}

void Button::OnPointerEnter(const PointerEvent&) { hovered_ = true; }
void Button::OnPointerExit(const PointerEvent&) { hovered_ = false; }
void Button::OnPointerDown(const PointerEvent&) { pressed_ = true; }
void Button::OnPointerUp(const PointerEvent&) { pressed_ = false; }
void Button::OnPointerClick(const PointerEvent&) { Click(); }

// Without this the button could come back highlighted or pressed when enabled again.
void Button::OnDisable() {
    hovered_ = false;
    pressed_ = false;
}

void Button::visit(FieldVisitor& v) {
    v.Field("interactable", interactable);
    v.List("onClick", onClickActions);
    v.Field("normalColor", normalColor);
    v.Field("highlightedColor", highlightedColor);
    v.Field("pressedColor", pressedColor);
    v.Field("disabledColor", disabledColor);
}

}  // namespace qm
