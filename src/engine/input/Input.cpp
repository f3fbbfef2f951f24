/*
 * Answers input questions by name from the current world's InputSystem. An unknown name finds
 * null, which the button queries turn into false after a single warning. No system or button is
 * kept between calls, so a change of world counts at once.
 */
#include "engine/input/Input.h"

#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"

namespace qm {
namespace {
void WarnOnce(std::string_view kind, std::string_view name) {
    // Lives as long as the program, so a name warns once even across worlds; the kind in the key
    // keeps a button and a joystick of the same name apart.
    static std::set<std::string, std::less<>> warned;
    std::string key = std::string(kind) + ":" + std::string(name);
    if (warned.insert(key).second)
        Log::Warning("Input " + std::string(kind) + " '" + std::string(name) + "' is not defined");
}

const InputButton* Button(const InputSystem& input, std::string_view name) {
    const InputButton* b = input.FindButton(name);
    if (!b) WarnOnce("button", name);
    return b;
}
}  // namespace

InputSystem& Input::System() { return World::Current().GetSystem<InputSystem>(); }

const Joystick* Input::GetJoystick(std::string_view name) {
    const Joystick* j = System().FindJoystick(name);
    if (!j) WarnOnce("joystick", name);
    return j;
}

bool Input::GetButton(std::string_view name) {
    const InputButton* b = Button(System(), name);
    return b && b->held;
}

bool Input::GetButtonDown(std::string_view name) {
    const InputSystem& input = System();
    const InputButton* b = Button(input, name);
    // A button not yet pressed holds -1, which matches no frame number, as those count up from 0.
    return b && b->pressedFrame == input.Frame();
}

bool Input::GetButtonUp(std::string_view name) {
    const InputSystem& input = System();
    const InputButton* b = Button(input, name);
    return b && b->releasedFrame == input.Frame();
}

void Input::SetCursorVisible(bool visible) { System().cursorVisible = visible; }
void Input::SetCursorLockMode(CursorLockMode mode) { System().cursorLock = mode; }

}  // namespace qm
