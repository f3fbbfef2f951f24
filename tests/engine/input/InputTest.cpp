/*
 * Drives InputSystem with raw pointer, key and gamepad events and checks what game logic reads
 * through Input, the "Movement" stick and the named buttons. A test queues events, calls Frame()
 * to step the world once, then reads the result. Down and up states last for one frame, so the
 * number and order of Frame() calls matter. FireProbe records the view from inside a tick, and
 * StreamTap stands between the queued events and the logic.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeptButton.h"
#include "support/TestWorld.h"

namespace qm {
namespace {

class InputTest : public test::WorldTest {
protected:
    // Declared before stick, whose initialiser uses it: members are initialised in this order.
    InputSystem& input = world.GetSystem<InputSystem>();
    const Joystick& stick = *input.FindJoystick("Movement");

    void Frame() { world.Step(1.f / 60.f); }
};

// Records what the logic sees of "Fire1" during each frame's tick.
class FireProbe : public Component {
public:
    // One entry per tick, with a space after each word, so "down held " means both were true and
    // an empty string means idle.
    std::vector<std::string> seen;
    void Tick() override {
        std::string s;
        if (Input::GetButtonDown("Fire1")) s += "down ";
        if (Input::GetButton("Fire1")) s += "held ";
        if (Input::GetButtonUp("Fire1")) s += "up ";
        seen.push_back(s);
    }
};

TEST_F(InputTest, FloatingStickCentresWhereTheFingerLandsAndHonoursTheDeadZone) {
    struct Case {
        Vec2 press, drag, axes;
    };
    // Radius 150 canvas units, dead zone 0.15 (22.5 units).
    const Case cases[] = {
        {{500, 500}, {510, 500}, {0, 0}},          // inside the dead zone
        {{500, 500}, {520, 500}, {0, 0}},          // 0.133: still inside
        {{500, 500}, {530, 500}, {0.2f, 0}},       // beyond it: the true deflection
        {{100, 1800}, {100, 1725}, {0, -0.5f}},    // the centre is where the finger landed
        {{300, 300}, {900, 300}, {1, 0}},          // clamped to a full push
        {{300, 300}, {300 + 300, 300 + 300}, {0.70710678f, 0.70710678f}},
    };
    // Each case uses a new pointer id, so the stick must have let go of the last finger before it
    // can follow this one.
    int pointer = 1;
    for (const Case& c : cases) {
        input.PointerDown(pointer, c.press);
        input.PointerMove(pointer, c.drag);
        Frame();
        EXPECT_NEAR(stick.Horizontal(), c.axes.x, 1e-4f) << c.drag.x << "," << c.drag.y;
        EXPECT_NEAR(stick.Vertical(), c.axes.y, 1e-4f) << c.drag.x << "," << c.drag.y;
        // The centre stays at the press point however far the finger goes. Only the knob is held
        // in: a drag from x 300 to 900 is 600 units long, but the knob stops 150 from the centre.
        EXPECT_EQ(stick.Centre(), c.press);
        EXPECT_NEAR(glm::length(stick.Knob() - c.press), std::min(glm::length(c.drag - c.press), stick.radius), 1e-3f);
        input.PointerUp(pointer, c.drag);
        Frame();
        EXPECT_FALSE(stick.IsTouched());
        EXPECT_EQ(stick.Axes(), Vec2(0.f));
        ++pointer;
    }
}

TEST_F(InputTest, SecondFingerDoesNotTakeTheStick) {
    // Finger 1 lands first and owns the stick. Finger 2 moves 300 units, which would be a full
    // push to the right if it counted; finger 1 moves 75 of 150 units, giving 0.5 on the vertical
    // axis alone.
    input.PointerDown(1, {500, 500});
    input.PointerDown(2, {100, 100});
    input.PointerMove(2, {400, 100});
    input.PointerMove(1, {500, 575});
    Frame();
    EXPECT_EQ(stick.PointerId(), 1);
    EXPECT_NEAR(stick.Horizontal(), 0.f, 1e-5f);
    EXPECT_NEAR(stick.Vertical(), 0.5f, 1e-5f);
}

TEST_F(InputTest, KeysMapToTheMovementAxes) {
    struct Case {
        std::vector<std::string> keys;
        Vec2 axes;
    };
    // Two keys at right angles give a vector of length 1, not 1.41, so diagonal movement is no
    // faster. Opposite keys such as A and D cancel out.
    const float d = 0.70710678f;
    const Case cases[] = {
        {{"W"}, {0, 1}},         {{"S"}, {0, -1}},      {{"A"}, {-1, 0}},      {{"D"}, {1, 0}},
        {{"Up"}, {0, 1}},        {{"Down"}, {0, -1}},   {{"Left"}, {-1, 0}},   {{"Right"}, {1, 0}},
        {{"w", "d"}, {d, d}},    {{"A", "D"}, {0, 0}},  {{"Left", "S"}, {-d, -d}},
        {{"Q"}, {0, 0}},
    };
    for (const Case& c : cases) {
        for (const auto& k : c.keys) input.KeyDown(k);
        Frame();
        EXPECT_NEAR(stick.Horizontal(), c.axes.x, 1e-5f) << c.keys.front();
        EXPECT_NEAR(stick.Vertical(), c.axes.y, 1e-5f) << c.keys.front();
        // All keys are released and a frame is run, so nothing held leaks into the next case.
        for (const auto& k : c.keys) input.KeyUp(k);
        Frame();
        EXPECT_EQ(stick.Axes(), Vec2(0.f));
    }
}

TEST_F(InputTest, TouchBeatsGamepadBeatsKeys) {
    input.KeyDown("D");
    // The length of this push is about 0.11, under the 0.15 dead zone.
    input.GamepadStick({0.1f, 0.05f});  // inside the dead zone: the keys count
    Frame();
    EXPECT_EQ(stick.Axes(), Vec2(1, 0));

    // D is still held, yet the horizontal axis must read 0: the stronger source replaces the
    // weaker one and is not added to it.
    input.GamepadStick({0.f, -0.6f});
    Frame();
    EXPECT_NEAR(stick.Vertical(), -0.6f, 1e-5f);
    EXPECT_EQ(stick.Horizontal(), 0.f);

    // The pad still reports -0.6 vertically, but the finger's 75 unit drag to the left is the
    // whole result: -0.5 across and 0 vertically.
    input.PointerDown(3, {200, 200});
    input.PointerMove(3, {125, 200});
    Frame();
    EXPECT_NEAR(stick.Horizontal(), -0.5f, 1e-5f);
    EXPECT_EQ(stick.Vertical(), 0.f);
}

TEST_F(InputTest, Fire1IsPressedOnlyOnTheFrameItWentDown) {
    auto& probe = world.CreateObject("probe").AddComponent<FireProbe>();
    Frame();  // starts the probe
    input.KeyDown("Left Ctrl");
    Frame();
    input.KeyDown("Left Ctrl");  // key repeat: not a new press
    Frame();
    input.KeyUp("Left Ctrl");
    Frame();
    Frame();
    // A tap inside one frame still reads as pressed (and released) on that frame.
    input.GamepadButton("a", true);
    input.GamepadButton("a", false);
    Frame();
    // One entry per frame: start, press, key repeat, release, idle, then the tap. The tap shows
    // "down up " without "held " because the button is already up again when the tick reads it.
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"", "down held ", "held ", "up ", "", "down up "}));
}

TEST_F(InputTest, TheBattleControlsReadTheirKeysAndPadButtonsAndNothingElse) {
    // Every button is asked about in every case, so a key that also sets off an unlisted button
    // fails. Hits are gathered in this order, so the expected lists must follow it too.
    const std::vector<std::string> names = {"Fire1",  "Dodge",  "Skill", "Switch", "Options",
                                            "Submit", "Card1", "Card2", "Card3"};
    const struct {
        const char* key;  // as SDL spells it; "Pad <name>" for gamepad buttons
        std::vector<std::string> pressed;
    } cases[] = {{"Space", {"Dodge"}},          {"Pad b", {"Dodge", "Card3"}},  {"E", {"Skill"}},
                 {"Q", {"Skill"}},              {"Pad x", {"Skill", "Card1"}},  {"Tab", {"Switch"}},
                 {"Pad y", {"Switch", "Card2"}}, {"Escape", {"Options"}},        {"P", {"Options"}},
                 {"Return", {"Submit"}},        {"Pad start", {"Options", "Submit"}}, {"1", {"Card1"}},
                 {"Keypad 2", {"Card2"}},       {"3", {"Card3"}},               {"W", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string key = c.key;
        // True when the text starts with "Pad "; substr(4) then leaves the bare button name, so
        // "Pad b" sends "b".
        const bool pad = key.rfind("Pad ", 0) == 0;
        if (pad) input.GamepadButton(key.substr(4), true);
        else input.KeyDown(key);
        Frame();
        std::vector<std::string> down;
        for (const std::string& name : names)
            if (Input::GetButtonDown(name)) down.push_back(name);
        EXPECT_EQ(down, c.pressed);
        // Releasing and stepping once makes the next case's press a fresh one, which GetButtonDown
        // needs.
        if (pad) input.GamepadButton(key.substr(4), false);
        else input.KeyUp(key);
        Frame();
    }
}

TEST_F(InputTest, HeldWhileAnyBoundKeyIsHeld) {
    input.KeyDown("Left Ctrl");
    input.KeyDown("Right Ctrl");
    // One bound key goes up while the other is still down, so the button stays held and no release
    // is reported. The release comes only with the last key.
    input.KeyUp("Left Ctrl");
    Frame();
    EXPECT_TRUE(Input::GetButton("Fire1"));
    EXPECT_FALSE(Input::GetButtonUp("Fire1"));
    input.KeyUp("Right Ctrl");
    Frame();
    EXPECT_FALSE(Input::GetButton("Fire1"));
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
}

TEST_F(InputTest, UnknownNamesWarnOnceAndReadIdle) {
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    EXPECT_EQ(Input::GetJoystick("Aim"), nullptr);
    // "Jump" was asked for twice but warned about once; the other warning is for "Aim".
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Input button 'Jump' is not defined"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Input joystick 'Aim' is not defined"));
}

// Names are matched whole and exactly: ones of the same length, first and last letter are other names.
TEST_F(InputTest, ButtonsAndJoysticksAreFoundByTheirWholeExactName) {
    // An empty name is bound to show that it is matched like any other. No joystick has that name,
    // so the same lookup below finds nothing.
    input.BindButton("", {"F1"});
    const char* names[] = {"Fire1", "Dodge", "Skill", "Switch", "Options", "Submit", "Card1", "Card2", "Card3", ""};
    for (const char* name : names) {
        const InputButton* b = input.FindButton(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->name(), name);
    }
    for (const char* other : {"Card4", "Cord1", "Swatch", "Bard1", "card1", "Card", "Card11", "Submil", "Optiona", " "})
        EXPECT_EQ(input.FindButton(other), nullptr) << other;
    EXPECT_EQ(input.FindJoystick("Movement"), &stick);
    for (const char* other : {"movement", "Movemenz", "Novement", "Movements", ""})
        EXPECT_EQ(input.FindJoystick(other), nullptr) << other;
}

// A kept button is the service's button of that name as the bindings are now: a rebinding (which
// puts a new button in the old one's place) or another name looks it up again.
TEST_F(InputTest, AKeptButtonFollowsNewBindingsAndNames) {
    KeptButton kept;
    EXPECT_EQ(kept.Get(input, "Fire1"), input.FindButton("Fire1"));
    input.BindButton("Fire1", {"Space"});
    // Compared with a fresh lookup, since the pointer from before the rebinding no longer stands
    // for the current button.
    EXPECT_EQ(kept.Get(input, "Fire1"), input.FindButton("Fire1"));
    input.BindButton("Extra", {"F1"});
    EXPECT_EQ(kept.Get(input, "Extra"), input.FindButton("Extra"));
    EXPECT_EQ(kept.Get(input, "Jump"), nullptr);
    EXPECT_EQ(kept.Get(input, "Jump"), nullptr);
    // A missing name gives null both times but must not fill the log when it is asked for
    // repeatedly.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Input button 'Jump' is not defined"));
}

TEST_F(InputTest, BindingReplacesEarlierKeys) {
    input.BindButton("Fire1", {"Space"});
    input.KeyDown("Left Ctrl");
    Frame();
    EXPECT_FALSE(Input::GetButton("Fire1"));
    // Key names match without regard to case: "space" reaches the binding made as "Space".
    input.KeyDown("space");
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
}

// A tap that plays a fixed stream: it drops live events and puts its own in their place.
class StreamTap : public InputTap {
public:
    // A copy of each frame's incoming events, taken before they are cleared.
    std::vector<std::vector<InputEvent>> seen;
    void Frame(long long frame, std::vector<InputEvent>& events, Vec2& padStick) override {
        seen.push_back(events);
        events.clear();
        // Frames are counted from 1 in the test below. The press is sent once, on frame 2, and the
        // key stays held because no release follows.
        if (frame == 2) {
            InputEvent& e = events.emplace_back();
            e.kind = InputEventKind::KeyDown;
            e.SetKey("Left Ctrl");
        }
        padStick = frame >= 3 ? Vec2(0.f, 1.f) : Vec2(0.f);
    }
};

TEST_F(InputTest, ATapSeesEachFramesEventsAndWhatItPutsInTheirPlaceIsWhatTheLogicReads) {
    auto& probe = world.CreateObject("probe").AddComponent<FireProbe>();
    StreamTap tap;
    input.SetTap(&tap);
    input.KeyDown("D");  // live input: seen by the tap, never applied
    Frame();
    EXPECT_EQ(stick.Horizontal(), 0.f);
    Frame();
    Frame();
    EXPECT_EQ(stick.Vertical(), 1.f) << "the tap's stick";
    // With the tap gone, live events count again. This release acts on the key that the tap
    // pressed, so both streams share one key state, and the probe sees "up ".
    input.SetTap(nullptr);
    input.KeyUp("Left Ctrl");
    Frame();
    ASSERT_EQ(tap.seen.size(), 3u);
    ASSERT_EQ(tap.seen[0].size(), 1u);
    EXPECT_EQ(tap.seen[0][0].Key(), "D");
    EXPECT_TRUE(tap.seen[1].empty());
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"", "down held ", "held ", "up "}));
}

}  // namespace
}  // namespace qm
