/*
 * Turns queued device events into the joystick and button state the game reads. Pointer, key and
 * gamepad button calls append to queue_, while GamepadStick sets pad_ at once. FrameBegin then
 * swaps the queue out, shows it to the tap, applies the events in order and sets the joystick axes
 * last. Keys and gamepad buttons both end up in heldKeys_, from which button states and keyboard
 * axes are worked out.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace qm {
namespace {
constexpr size_t kQueueCapacity = 256;
constexpr const char* kMovement = "Movement";

// Buttons are looked up by name every frame (each UI shortcut asks for its button). The names are
// short and many share a length, so length, first and last letter ("Card1", "Card2") tell most of
// them apart from a table of their own, before a button's name is read and compared whole.
uint64_t NameKey(std::string_view name) {
    // front() and back() need at least one character, so the empty name gets a key of its own.
    if (name.empty()) return 0;
    // "Card1" gives 0x54331 (length 5, then 0x43 and 0x31) and "Card2" gives 0x54332.
    return static_cast<uint64_t>(name.size()) << 16 | static_cast<uint64_t>(static_cast<unsigned char>(name.front())) << 8 |
           static_cast<unsigned char>(name.back());
}

// One counter serves all input systems, so stamps from two of them never match; the first is 1.
uint64_t NextBindingStamp() {
    static uint64_t last = 0;
    return ++last;
}
}  // namespace

InputSystem::InputSystem() : System(kOrder), bindingStamp_(NextBindingStamp()) {
    queue_.reserve(kQueueCapacity);
    applying_.reserve(kQueueCapacity);
    heldKeys_.reserve(32);
    AddJoystick(kMovement);
    BindButton("Fire1", {"Left Ctrl", "Right Ctrl", "Pad A"});
    // The battle's controls; the HUD buttons they press carry the shortcut.
    BindButton("Dodge", {"Space", "Pad B"});
    BindButton("Skill", {"E", "Q", "Pad X"});
    BindButton("Switch", {"Tab", "Pad Y"});
    BindButton("Options", {"Escape", "P", "Pad Start"});
    BindButton("Submit", {"Return", "Keypad Enter", "Pad Start"});
    BindButton("Card1", {"1", "Keypad 1", "Pad X"});
    BindButton("Card2", {"2", "Keypad 2", "Pad Y"});
    BindButton("Card3", {"3", "Keypad 3", "Pad B"});
}

void InputSystem::Enqueue(InputEventKind kind, int pointerId, Vec2 position, std::string_view key) {
    InputEvent& e = queue_.emplace_back();
    e.kind = kind;
    e.pointerId = pointerId;
    e.position = position;
    e.SetKey(key);
}

void InputSystem::PointerDown(int id, Vec2 p) { Enqueue(InputEventKind::PointerDown, id, p, {}); }
void InputSystem::PointerMove(int id, Vec2 p) { Enqueue(InputEventKind::PointerMove, id, p, {}); }
void InputSystem::PointerUp(int id, Vec2 p) { Enqueue(InputEventKind::PointerUp, id, p, {}); }
void InputSystem::KeyDown(std::string_view key) { Enqueue(InputEventKind::KeyDown, 0, {}, key); }
void InputSystem::KeyUp(std::string_view key) { Enqueue(InputEventKind::KeyUp, 0, {}, key); }

void InputSystem::GamepadButton(std::string_view button, bool down) {
    InputEvent& e = queue_.emplace_back();
    e.kind = down ? InputEventKind::KeyDown : InputEventKind::KeyUp;
    char name[InputEvent::kMaxKeyName + 1] = "Pad ";
    // "Pad " takes four characters, leaving 27 for the button; the terminator then lands at index
    // 31 at the latest, the last of the array.
    const size_t n = std::min(button.size(), InputEvent::kMaxKeyName - 4);
    std::copy_n(button.data(), n, name + 4);
    name[4 + n] = '\0';
    e.SetKey(name);
}

Joystick* InputSystem::FindJoystick(std::string_view name) const {
    for (const auto& j : joysticks_)
        if (j->name() == name) return j.get();
    return nullptr;
}

InputButton* InputSystem::FindButton(std::string_view name) const {
    const uint64_t key = NameKey(name);
    // buttonKeys_ and buttons_ run in step. Equal keys still need the full compare: "Card1" and
    // "Cord1" would share one.
    for (size_t i = 0; i < buttonKeys_.size(); ++i)
        if (buttonKeys_[i] == key && buttons_[i]->name() == name) return buttons_[i].get();
    return nullptr;
}

bool InputSystem::IsKeyHeld(std::string_view key) const {
    return std::any_of(heldKeys_.begin(), heldKeys_.end(), [&](const InputEvent& k) { return SameKey(k.Key(), key); });
}

Joystick& InputSystem::AddJoystick(std::string name) {
    if (Joystick* j = FindJoystick(name)) return *j;
    return *joysticks_.emplace_back(std::make_unique<Joystick>(std::move(name)));
}

InputButton& InputSystem::BindButton(std::string name, std::vector<std::string> keys) {
    // A name may now find another button (a new one, or this one in place of the old).
    bindingStamp_ = NextBindingStamp();
    auto b = std::make_unique<InputButton>(name, std::move(keys));
    // Replacing within the slot keeps buttonKeys_ right, as the name is the same. The old button
    // is destroyed here, so a pointer kept to it is good only under the earlier stamp.
    for (auto& existing : buttons_)
        if (existing->name() == name) return *(existing = std::move(b));
    buttonKeys_.push_back(NameKey(name));
    return *buttons_.emplace_back(std::move(b));
}

Joystick* InputSystem::JoystickOf(int pointerId) const {
    for (const auto& j : joysticks_)
        if (j->PointerId() == pointerId) return j.get();
    return nullptr;
}

void InputSystem::FrameBegin() {
    // Counted before the events apply, so a press is stamped with the number Frame() reports for
    // the rest of this frame.
    ++frame_;
    // Handlers may feed more input while we apply (scripted clicks): they wait for the next frame.
    applying_.swap(queue_);
    // The tap may change both the events and pad_, so it has to run before the loop and before
    // UpdateJoysticks.
    if (tap_) tap_->Frame(frame_, applying_, pad_);
    for (const InputEvent& e : applying_) Apply(e);
    applying_.clear();
    UpdateJoysticks();
}

void InputSystem::Apply(const InputEvent& e) {
    switch (e.kind) {
        case InputEventKind::PointerDown: {
            if (JoystickOf(e.pointerId)) return;  // a second press of a pointer already held
            if (sink_ && sink_->PointerDown(e.pointerId, e.position)) return;
            // Here -1 is the id of a joystick that no pointer holds; the first such one takes the
            // press.
            if (Joystick* free = JoystickOf(-1)) free->Press(e.pointerId, e.position);
            return;
        }
        case InputEventKind::PointerMove:
            if (Joystick* j = JoystickOf(e.pointerId)) j->Drag(e.position);
            // Unlike a press, moves and releases reach the sink even when a joystick follows the
            // pointer.
            if (sink_) sink_->PointerMove(e.pointerId, e.position);
            return;
        case InputEventKind::PointerUp:
            if (Joystick* j = JoystickOf(e.pointerId)) j->Release();
            if (sink_) sink_->PointerUp(e.pointerId, e.position);
            return;
        case InputEventKind::KeyDown: ApplyKey(e.Key(), true); return;
        case InputEventKind::KeyUp: ApplyKey(e.Key(), false); return;
    }
}

void InputSystem::ApplyKey(std::string_view key, bool down) {
    const bool wasHeld = IsKeyHeld(key);
    if (down == wasHeld) return;  // key repeat, or a release we never saw pressed
    if (down) {
        heldKeys_.emplace_back().SetKey(key);
    } else {
        std::erase_if(heldKeys_, [&](const InputEvent& k) { return SameKey(k.Key(), key); });
    }
    // One key may work several buttons: "Pad Start" presses both Options and Submit.
    for (const auto& b : buttons_) {
        if (!b->Binds(key)) continue;
        // Judged over all the button's keys once heldKeys_ has changed: with both Ctrl keys down,
        // letting one go leaves Fire1 held and sets no releasedFrame.
        const bool held = std::any_of(b->keys().begin(), b->keys().end(),
                                      [&](const std::string& k) { return IsKeyHeld(k); });
        if (held && !b->held) b->pressedFrame = frame_;
        if (!held && b->held) b->releasedFrame = frame_;
        b->held = held;
    }
}

Vec2 InputSystem::KeyAxes() const {
    if (heldKeys_.empty()) return Vec2(0.f);  // most frames: no key asked about is held
    auto any = [&](std::string_view a, std::string_view b) { return IsKeyHeld(a) || IsKeyHeld(b); };
    Vec2 v{0.f};
    v.x = (any("D", "Right") ? 1.f : 0.f) - (any("A", "Left") ? 1.f : 0.f);
    v.y = (any("W", "Up") ? 1.f : 0.f) - (any("S", "Down") ? 1.f : 0.f);
    const float len = glm::length(v);
    // W and D give (1, 1), length about 1.41, scaled to about (0.71, 0.71), so a diagonal pulls no
    // harder than a single key.
    return len > 1.f ? v / len : v;
}

void InputSystem::UpdateJoysticks() {
    for (const auto& j : joysticks_) {
        if (j->IsTouched()) {
            j->SetAxes(j->TouchDeflection());
        } else if (j->name() != kMovement) {
            // Gamepad stick and keys drive Movement only; another joystick goes back to centre
            // when not touched.
            j->SetAxes(Vec2(0.f));
        } else if (glm::length(pad_) >= j->deadZone) {
            j->SetAxes(pad_);
        } else {
            j->SetAxes(KeyAxes());
        }
    }
}

}  // namespace qm
