/*
 * Translates SDL events into calls on the engine's input service. Handle picks the call by event
 * type, sends pointer positions through ToCanvas, and reports mouse and fingers under separate
 * pointer ids. One controller at a time is held open, until it is unplugged or this object is
 * destroyed. ApplyCursor works the other way, passing the cursor state the service asks for to SDL
 * when it differs from what was last applied.
 */
#include "frontend/InputDevices.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

namespace qm {
namespace {

constexpr int kMousePointer = 0;
constexpr int kFirstFinger = 1;

// Window points to canvas units (the drawable may be larger on high-DPI screens).
Vec2 ToCanvas(World& world, SDL_Window* window, float x, float y) {
    // The starting values and the divisors' floor of 1 keep a zero-sized window from dividing by
    // zero. With 1000 points across 2000 pixels, x 300 becomes pixel 600 before the UI system
    // converts it to canvas units.
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    const Vec2 pixels(x * static_cast<float>(dw) / static_cast<float>(std::max(ww, 1)),
                      y * static_cast<float>(dh) / static_cast<float>(std::max(wh, 1)));
    return world.GetSystem<UiSystem>().WindowToCanvas(pixels);
}

// A Sint16 runs from -32768 to 32767, so each side has its own divisor and both ends land exactly
// on -1 and 1.
float StickValue(Sint16 v) { return v < 0 ? static_cast<float>(v) / 32768.f : static_cast<float>(v) / 32767.f; }

}  // namespace

InputDevices::~InputDevices() {
    if (controller_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
}

void InputDevices::Handle(World& world, const SDL_Event& e, bool mouseTaken, bool keyboardTaken) {
    InputSystem& input = world.GetSystem<InputSystem>();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as fingers; take them once.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                if (!mouseTaken) input.PointerDown(kMousePointer, ToCanvas(world, window_, static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            } else {
                // Releases pass even when the overlay has the mouse; a press that began in the
                // game would otherwise never be ended if the overlay took the mouse midway.
                input.PointerUp(kMousePointer, ToCanvas(world, window_, static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            input.PointerMove(kMousePointer, ToCanvas(world, window_, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int ww = 1, wh = 1;
            SDL_GetWindowSize(window_, &ww, &wh);
            // SDL reports touches as fractions of the window, so they are scaled to points first:
            // 0.5 across 1280 points is 640.
            const Vec2 at = ToCanvas(world, window_, e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh));
            // Folds SDL's wide finger ids into small pointer ids: 11 gives 1 + 3 = 4. The result
            // depends on the finger id alone, so a touch keeps its pointer from down to up.
            const int id = kFirstFinger + static_cast<int>(e.tfinger.fingerId % 8);
            if (e.type == SDL_FINGERDOWN) input.PointerDown(id, at);
            else if (e.type == SDL_FINGERMOTION) input.PointerMove(id, at);
            else input.PointerUp(id, at);
            return;
        }
        case SDL_KEYDOWN:
            // Auto-repeat is dropped, so a held key is reported down once.
            if (e.key.repeat || keyboardTaken) return;
            input.KeyDown(SDL_GetKeyName(e.key.keysym.sym));
            return;
        // Ignores keyboardTaken, so a key pressed in the game is still released if the overlay has
        // since taken the keyboard.
        case SDL_KEYUP: input.KeyUp(SDL_GetKeyName(e.key.keysym.sym)); return;
        case SDL_CONTROLLERDEVICEADDED:
            if (!controller_) {
                // In this event `which` is a device index, as the open call expects; in the
                // removal event it is an instance id, hence the lookup there. Further controllers
                // are ignored while one is open.
                controller_ = SDL_GameControllerOpen(e.cdevice.which);
                if (controller_) Log::Info(std::string("game controller: ") + SDL_GameControllerName(static_cast<SDL_GameController*>(controller_)));
            }
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (controller_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(static_cast<SDL_GameController*>(controller_))) == e.cdevice.which) {
                SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
                controller_ = nullptr;
                // An unplugged controller sends no more axis events, so the stick is centred here;
                // otherwise its last tilt would stand as the final report.
                input.GamepadStick({0, 0});
            }
            return;
        case SDL_CONTROLLERAXISMOTION: {
            // The event carries a single axis but the service takes the whole stick, so both axes
            // are read from the controller whichever one moved.
            auto* pad = static_cast<SDL_GameController*>(controller_);
            if (!pad) return;
            // SDL's stick y grows downward; the joystick's grows up.
            input.GamepadStick({StickValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX)),
                                -StickValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY))});
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Buttons are passed under SDL's own mapping names, such as "a" or "start".
            input.GamepadButton(SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button)),
                                e.type == SDL_CONTROLLERBUTTONDOWN);
            return;
        default: return;
    }
}

void InputDevices::ApplyCursor(World& world) {
    const InputSystem& input = world.GetSystem<InputSystem>();
    // Comparing with the last applied state limits the SDL calls to real changes, though this runs
    // on every pump.
    if (input.cursorVisible != cursorVisible_) {
        cursorVisible_ = input.cursorVisible;
        SDL_ShowCursor(cursorVisible_ ? SDL_ENABLE : SDL_DISABLE);
    }
    const int lock = static_cast<int>(input.cursorLock);
    if (lock != cursorLock_) {
        cursorLock_ = lock;
        // Both settings are written on each change, so going from Locked to Confined turns
        // relative mode off as it turns the grab on, and any other mode clears both.
        SDL_SetRelativeMouseMode(input.cursorLock == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
        SDL_SetWindowGrab(window_, input.cursorLock == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
    }
}

}  // namespace qm
