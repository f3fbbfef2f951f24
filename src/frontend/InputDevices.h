#pragma once
// Feeds SDL's keyboard, mouse, touch and game-controller events to the engine's input service,
// with pointer positions turned into canvas units. Applies the cursor visibility and lock the
// logic asks for.
union SDL_Event;
struct SDL_Window;

namespace qm {

class World;

class InputDevices {
public:
    explicit InputDevices(SDL_Window* window) : window_(window) {}
    ~InputDevices();
    InputDevices(const InputDevices&) = delete;
    InputDevices& operator=(const InputDevices&) = delete;

    // mouseTaken: the debug overlay has the mouse this frame.
    void Handle(World& world, const SDL_Event& e, bool mouseTaken, bool keyboardTaken);
    void ApplyCursor(World& world);

private:
    SDL_Window* window_;
    void* controller_ = nullptr;
    bool cursorVisible_ = true;
    int cursorLock_ = 0;
};

}  // namespace qm
