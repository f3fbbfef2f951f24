/*
 * Drives the UI by button name or canvas point, handing each press, move and release straight to
 * UiSystem. ClickButton lays out, finds the button, taps the centre of its rect and judges the
 * result by the button's own click count. The warnings it logs tell a missing button from one the
 * press did not click.
 */
#include "engine/ui/UiDriver.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace qm {

// Both are held as references, so the driver must not outlive its world.
UiDriver::UiDriver(World& world) : world_(world), ui_(world.GetSystem<UiSystem>()) {}
UiDriver::UiDriver() : UiDriver(World::Current()) {}

Button* UiDriver::FindButton(std::string_view name) const {
    std::vector<Button*> buttons;
    world_.FindObjectsOfType(buttons);
    Button* first = nullptr;
    // Several buttons may share a name (a shop button and the panel it opens): prefer the one a
    // press at its centre would reach.
    for (Button* b : buttons) {
        if (b->gameObject().name != name) continue;
        if (!first) first = b;
        const RectTransform* rt = b->GetComponent<RectTransform>();
        if (rt && PointerRouter::HandlerTarget(ui_.HitTest(rt->rect().Center())) == &b->gameObject()) return b;
    }
    return first;
}

bool UiDriver::ClickButton(std::string_view name) {
    // FindButton's hit tests lay out only after a frame has ended, so without this pass changes
    // made since the last layout would be missed.
    ui_.Layout();
    Button* button = FindButton(name);
    if (!button) {
        Log::Warning("UiDriver: no active button named '" + std::string(name) + "'");
        return false;
    }
    const RectTransform* rt = button->GetComponent<RectTransform>();
    if (!rt) {
        Log::Warning("UiDriver: button '" + std::string(name) + "' has no RectTransform to click");
        return false;
    }
    const Vec2 centre = rt->rect().Center();
    // Taken before the tap, whose handlers may open or close panels and change what lies at this
    // point.
    GameObject* hit = ui_.HitTest(centre);
    // Tap's result is not enough: it is also true when another widget took the press.
    const int before = button->ClickCount();
    Tap(centre);
    if (button->ClickCount() > before) return true;
    const std::string what = hit ? "'" + hit->name + "'" : "nothing";
    Log::Warning("UiDriver: button '" + std::string(name) + "' was not clicked (the press hit " + what +
                 (button->IsInteractable() ? ")" : ", and the button is not interactable)"));
    return false;
}

bool UiDriver::Tap(Vec2 p, int pointerId) {
    const bool taken = Press(p, pointerId);
    // The release lays out and hit tests again, so it meets the panels as the press left them.
    Release(p, pointerId);
    return taken;
}

bool UiDriver::Press(Vec2 p, int pointerId) { return ui_.PointerDown(pointerId, p); }
void UiDriver::Move(Vec2 p, int pointerId) { ui_.PointerMove(pointerId, p); }
void UiDriver::Release(Vec2 p, int pointerId) { ui_.PointerUp(pointerId, p); }

}  // namespace qm
