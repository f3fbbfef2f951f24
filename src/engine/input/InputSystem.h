#pragma once
// The input service. Sources feed it at any time through the device-neutral calls below; the
// events queue and apply when the next frame begins, so a whole frame sees one input state.
//
//   Pointer: positions in canvas units (the UI's portrait reference canvas). A press first goes
//     to the pointer sink (the UI); if no widget takes it and a joystick is free, that joystick
//     centres on it and follows the pointer until it is released.
//   Keys: by name as SDL spells them ("W", "Left", "Left Ctrl"), compared without case.
//     W/A/S/D and the arrow keys drive the joystick "Movement".
//   Gamepad: the left stick (-1..1, y up) drives "Movement"; buttons arrive as keys "Pad <name>".
//
// Each frame the joystick reads the touch stick while one is held, else the gamepad stick when it
// is out of the dead zone, else the keys. "Fire1" is bound to Left Ctrl, Right Ctrl and Pad A;
// "Dodge" to Space and Pad B, "Skill" to E, Q and Pad X, "Switch" to Tab and Pad Y, "Options" to
// Escape, P and Pad Start, "Submit" to Return, Keypad Enter and Pad Start, "Card1" to "Card3" to
// 1 to 3 (and the keypad's) and Pad X, Y, B.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/CursorLockMode.h"
#include "engine/input/InputButton.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputTap.h"
#include "engine/input/Joystick.h"
#include "engine/input/PointerSink.h"
#include "engine/scene/System.h"

namespace qm {

class InputSystem : public System {
public:
    static constexpr int kOrder = -100;  // first in FrameBegin: everything else reads its state
    InputSystem();

    // --- sources ---
    void PointerDown(int pointerId, Vec2 canvasPosition);
    void PointerMove(int pointerId, Vec2 canvasPosition);
    void PointerUp(int pointerId, Vec2 canvasPosition);
    void KeyDown(std::string_view key);
    void KeyUp(std::string_view key);
    void GamepadButton(std::string_view button, bool down);
    void GamepadStick(Vec2 leftStick) { pad_ = leftStick; }

    // --- state ---
    Joystick* FindJoystick(std::string_view name) const;
    InputButton* FindButton(std::string_view name) const;
    bool IsKeyHeld(std::string_view key) const;
    long long Frame() const { return frame_; }
    // A number no other input service shares, taken afresh at every binding (BindButton):
    // a reader that keeps the button it found by name (a UI shortcut, every frame) knows with one
    // compare whether that button still stands.
    uint64_t bindingStamp() const { return bindingStamp_; }

    // --- configuration ---
    Joystick& AddJoystick(std::string name);
    // Binds a button to keys, replacing an earlier binding of that name.
    InputButton& BindButton(std::string name, std::vector<std::string> keys);
    void SetPointerSink(PointerSink* sink) { sink_ = sink; }
    // Null for none. The tap sees (and may replace) each frame's events before they apply.
    void SetTap(InputTap* tap) { tap_ = tap; }

    // The window applies these (SDL_ShowCursor, grabs); the logic sets them.
    bool cursorVisible = true;
    CursorLockMode cursorLock = CursorLockMode::None;

    void FrameBegin() override;

private:
    void Enqueue(InputEventKind kind, int pointerId, Vec2 position, std::string_view key);
    void Apply(const InputEvent& e);
    void ApplyKey(std::string_view key, bool down);
    Joystick* JoystickOf(int pointerId) const;
    Vec2 KeyAxes() const;
    void UpdateJoysticks();

    std::vector<InputEvent> queue_;
    std::vector<InputEvent> applying_;
    std::vector<InputEvent> heldKeys_;  // only their names are used
    std::vector<std::unique_ptr<Joystick>> joysticks_;
    std::vector<std::unique_ptr<InputButton>> buttons_;
    std::vector<uint64_t> buttonKeys_;  // by index in buttons_: length, first and last letter
    Vec2 pad_{0.f};
    PointerSink* sink_ = nullptr;
    InputTap* tap_ = nullptr;
    long long frame_ = 0;
    uint64_t bindingStamp_ = 0;
};

}  // namespace qm
