#pragma once
// Routes pointer presses to handlers (see PointerHandler) and keeps, per pointer, what it hovers
// and what it pressed, and the currently selected object: a press selects the nearest
// interactable button at or above the hit widget and clears the selection otherwise.
// Pointer 0 is the mouse, which keeps hovering after a release; other pointers are touches,
// which leave (exit) when lifted. Up to kMaxPointers at once; more are ignored.
#include <array>

#include "engine/scene/Handle.h"
#include "engine/ui/PointerHandler.h"

namespace qm {

class GameObject;

class PointerRouter {
public:
    static constexpr int kMaxPointers = 10;

    // `hit` is the topmost widget under the pointer (null: none).
    void Down(int pointerId, Vec2 position, GameObject* hit);
    void Move(int pointerId, Vec2 position, GameObject* hit);
    void Up(int pointerId, Vec2 position, GameObject* hit);

    GameObject* Selected() const { return selected_.Get(); }

    // The object that takes a hit's events: the first up the parents with an enabled handler.
    static GameObject* HandlerTarget(GameObject* hit);

private:
    struct Pointer {
        int id = -1;
        Handle<GameObject> hovered;
        Handle<GameObject> pressed;
        Vec2 pressPosition{0.f};
    };
    using Hook = void (PointerHandler::*)(const PointerEvent&);

    Pointer* Find(int pointerId);
    Pointer* Acquire(int pointerId);
    void Hover(Pointer& p, GameObject* target, const PointerEvent& e);
    static void Send(GameObject* target, Hook hook, const PointerEvent& e);
    static GameObject* SelectableOf(GameObject* hit);

    std::array<Pointer, kMaxPointers> pointers_{};
    Handle<GameObject> selected_;
};

}  // namespace qm
