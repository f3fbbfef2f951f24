#pragma once
// A named button of the input service, looked up once per set of bindings: a tick that reads one
// button every frame keeps it here instead of searching the bindings by name each time (looked up
// every frame, that search was most of such a tick). An undefined name gives no button and warns
// once, as every reader of that name does.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

namespace qm {

class KeptButton {
public:
    // The button `name` of `input`, kept while the name and the service's bindings are the ones it
    // was found with; null for an undefined name.
    InputButton* Get(const InputSystem& input, std::string_view name) {
        if (stamp_ != input.bindingStamp() || name_ != name) {
            button_ = input.FindButton(name);
            stamp_ = input.bindingStamp();
            name_ = name;
        }
        if (!button_) Input::GetButtonDown(name);  // the warning, once per name
        return button_;
    }

private:
    InputButton* button_ = nullptr;
    uint64_t stamp_ = 0;
    std::string name_;  // empty: never looked up (a service without bindings has stamp 0 too)
};

}  // namespace qm
