#pragma once
// A key or gamepad shortcut for the UI button on the same object: when the named input button
// ("Dodge", "Skill", ...; bound in the input service) is pressed, the UI button is clicked as a
// finger at its centre would click it. So a shortcut does nothing while its button is hidden,
// not interactable or covered by a panel (a dimmed level-up choice, the options panel), and two
// buttons may share a shortcut when only one of them can be reached at a time (the options
// button and the panel's resume button).
#include <string>

#include "engine/input/KeptButton.h"
#include "engine/scene/Component.h"

namespace qm {
class InputButton;
class InputSystem;
}  // namespace qm

class ButtonShortcut : public qm::Component {
public:
    std::string _button;  // the input button's name

    void visit(qm::FieldVisitor& v) override;
    void Tick() override;

    // Whether a press at the button's centre reaches it now.
    bool IsReachable() const;

private:
    // A press this frame not yet taken: clicks the button when a finger could reach it.
    void Take(qm::InputButton& press, long long frame);

    // The world's input service, found on the first tick (a component never changes worlds, and
    // the service lives as long as its world): four shortcuts a frame asking the world for it
    // by type cost a quarter of their ticks.
    qm::InputSystem* input_ = nullptr;
    qm::KeptButton press_;  // the input button named `_button`
};
