/*
 * Finds which object takes a pointer's events by walking up from the hit widget, and calls the
 * hooks of its enabled handlers. Each active pointer owns a slot in pointers_ that remembers what
 * it hovers and pressed between calls. Down claims a slot and records the press, Move updates the
 * hover, and Up compares the release with the press and gives a touch's slot back.
 */
#include "engine/ui/PointerRouter.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

namespace qm {
namespace {
bool HasHandler(const GameObject& o) {
    for (const auto& c : o.components())
        if (c->isActiveAndEnabled() && dynamic_cast<PointerHandler*>(c.get())) return true;
    return false;
}
}  // namespace

GameObject* PointerRouter::HandlerTarget(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parent())
        if (HasHandler(*o)) return o;
    return nullptr;
}

GameObject* PointerRouter::SelectableOf(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parent()) {
        // A disabled button is passed over and the walk goes on, but an enabled one that refuses
        // interaction ends it, so a button further up is not selected instead.
        if (const Button* b = o->GetComponent<Button>(); b && b->isActiveAndEnabled())
            return b->IsInteractable() ? o : nullptr;
    }
    return nullptr;
}

void PointerRouter::Send(GameObject* target, Hook hook, const PointerEvent& e) {
    if (!target) return;
    Handle<GameObject> alive(target);
    // By index: a handler may add components to its object.
    for (size_t i = 0; i < target->components().size(); ++i) {
        // Asked again before each handler, since an earlier one may have deactivated the object;
        // the rest then get nothing.
        if (!alive || !target->activeInHierarchy()) return;
        Component* c = target->components()[i].get();
        if (!c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<PointerHandler*>(c)) (h->*hook)(e);
    }
}

PointerRouter::Pointer* PointerRouter::Find(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

PointerRouter::Pointer* PointerRouter::Acquire(int id) {
    if (Pointer* p = Find(id)) return p;
    Pointer* free = Find(-1);
    // Id -1 marks a free slot. Refilling it drops the hover and press of its last user; with no
    // slot free the result is null and the caller ignores the event.
    if (free) *free = Pointer{id, {}, {}, {}};
    return free;
}

void PointerRouter::Hover(Pointer& p, GameObject* target, const PointerEvent& e) {
    if (p.hovered == target) return;
    GameObject* old = p.hovered.Get();
    p.hovered.Reset(target);
    Send(old, &PointerHandler::OnPointerExit, e);
    Send(target, &PointerHandler::OnPointerEnter, e);
}

void PointerRouter::Down(int id, Vec2 position, GameObject* hit) {
    Pointer* p = Acquire(id);
    if (!p) return;
    GameObject* target = HandlerTarget(hit);
    const PointerEvent e{id, position, position};
    Hover(*p, target, e);
    selected_.Reset(SelectableOf(hit));
    p->pressed.Reset(target);
    p->pressPosition = position;
    Send(target, &PointerHandler::OnPointerDown, e);
}

void PointerRouter::Move(int id, Vec2 position, GameObject* hit) {
    // The mouse hovers without a press, so its first move may claim a slot; a touch has one only
    // after Down.
    Pointer* p = id == 0 ? Acquire(id) : Find(id);
    if (!p) return;
    Hover(*p, HandlerTarget(hit), PointerEvent{id, position, p->pressPosition});
}

void PointerRouter::Up(int id, Vec2 position, GameObject* hit) {
    Pointer* p = Find(id);
    if (!p) return;
    GameObject* target = HandlerTarget(hit);
    const PointerEvent e{id, position, p->pressPosition};
    if (GameObject* pressed = p->pressed.Get()) {
        p->pressed.Reset();
        Send(pressed, &PointerHandler::OnPointerUp, e);
        // A release elsewhere still ends the press with OnPointerUp, but gives no click.
        if (pressed == target) Send(pressed, &PointerHandler::OnPointerClick, e);
    }
    if (id == 0) {
        Hover(*p, target, e);
    } else {
        Hover(*p, nullptr, e);
        p->id = -1;
    }
}

}  // namespace qm
