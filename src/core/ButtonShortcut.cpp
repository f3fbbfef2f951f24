#include "core/ButtonShortcut.h"

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

QM_REGISTER_COMPONENT(ButtonShortcut);

void ButtonShortcut::visit(qm::FieldVisitor& v) { v.Field("_button", _button); }

bool ButtonShortcut::IsReachable() const {
    qm::UiSystem& ui = qm::World::Current().GetSystem<qm::UiSystem>();
    // Laid out afresh, as before a pointer event: a panel opened this frame already covers.
    ui.Layout();
    const qm::RectTransform* rt = GetComponent<qm::RectTransform>();
    if (!rt) return false;
    return qm::PointerRouter::HandlerTarget(ui.HitTest(rt->rect().Center())) == &gameObject();
}

void ButtonShortcut::Tick() {
    if (_button.empty()) return;
    if (!input_) input_ = &qm::Input::System();
    qm::InputSystem& input = *input_;
    qm::InputButton* press = press_.Get(input, _button);
    if (!press) return;
    // One click per press: the options button's click shows the resume button under the same
    // shortcut, which must not close the panel again in the same frame.
    if (press->pressedFrame != input.Frame() || press->takenFrame == input.Frame()) return;
    Take(*press, input.Frame());
}

void ButtonShortcut::Take(qm::InputButton& press, long long frame) {
    qm::Button* button = GetComponent<qm::Button>();
    if (!button || !IsReachable()) return;
    press.takenFrame = frame;
    button->Click();
}
