#pragma once
// What the logic reads, on the current world's input service:
//   Input::GetJoystick("Movement")->Horizontal();  Input::GetButtonDown("Fire1");
// An unknown name logs one warning (per name) and reads as idle.
#include <string_view>

#include "engine/input/CursorLockMode.h"

namespace qm {

class Joystick;
class InputSystem;

class Input {
public:
    static InputSystem& System();
    // Null for an unknown name.
    static const Joystick* GetJoystick(std::string_view name);
    static bool GetButton(std::string_view name);      // held
    static bool GetButtonDown(std::string_view name);  // pressed this frame
    static bool GetButtonUp(std::string_view name);    // released this frame
    static void SetCursorVisible(bool visible);
    static void SetCursorLockMode(CursorLockMode mode);
};

}  // namespace qm
