#pragma once
// A button: clicks run its listeners while it is interactable (its own flag and every canvas
// group above it). Its state tints the graphics on its own object: normal, highlighted under the
// pointer, pressed, disabled. A click runs the calls set up in content first (`onClickActions`,
// content key "onClick"), then the listeners added at run time. Listeners are runtime wiring:
// copies of a button keep the content calls but start without listeners.
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/ClickEvent.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/SceneAction.h"
#include "engine/ui/UiComponent.h"

namespace qm {

enum class ButtonState { Normal, Highlighted, Pressed, Disabled };

class Button : public UiComponent, public PointerHandler {
public:
    Button() : UiComponent(UiKind::Button) {}
    Button(const Button& other);

    bool interactable = true;
    ClickEvent onClick;
    std::vector<SceneAction> onClickActions;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const;
    ButtonState State() const;
    Color Tint() const;
    // Clicks that ran the listeners.
    int ClickCount() const { return clicks_; }
    // A click from elsewhere than the pointer (keys, scripts): runs the listeners if interactable.
    void Click();

    void OnPointerEnter(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;
    void OnDisable() override;
    void visit(FieldVisitor& v) override;

private:
    bool hovered_ = false;
    bool pressed_ = false;
    int clicks_ = 0;
};

}  // namespace qm
