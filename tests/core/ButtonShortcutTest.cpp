#include <gtest/gtest.h>

#include "core/ButtonShortcut.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiScene.h"

namespace {

// A HUD button with a shortcut. The shortcut keeps the input button it found by name from one
// tick to the next; these check that it never clicks from (or misses a press for) a button that
// no longer answers to its name.
class ButtonShortcutTest : public qm::test::UiTest {
protected:
    int clicks = 0;
    ButtonShortcut& shortcut = AddShortcut("Dodge");
    qm::InputSystem& input = qm::Input::System();

    ButtonShortcut& AddShortcut(const char* button) {
        qm::Button& b = ButtonAt("DodgeButton", canvas, qm::Vec2(100.f), qm::Vec2(200.f), &clicks);
        auto& s = b.gameObject().AddComponent<ButtonShortcut>();
        s._button = button;
        return s;
    }
    // One frame with the key down, one with it up.
    void Tap(const char* key) {
        input.KeyDown(key);
        world.Step(1.f / 60.f);
        input.KeyUp(key);
        world.Step(1.f / 60.f);
    }
};

TEST_F(ButtonShortcutTest, EachPressOfItsButtonClicksOnce) {
    Tap("Space");
    Tap("Pad B");
    world.RunFrames(3);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonShortcutTest, FollowsARebindingOfItsButton) {
    Tap("Space");  // the shortcut has found "Dodge" by now
    ASSERT_EQ(clicks, 1);
    input.BindButton("Dodge", {"K"});  // replaces the button found before
    Tap("K");
    EXPECT_EQ(clicks, 2);
    Tap("Space");
    EXPECT_EQ(clicks, 2) << "the old key no longer presses the button";
}

TEST_F(ButtonShortcutTest, FollowsANewNameForItsButton) {
    Tap("Space");
    ASSERT_EQ(clicks, 1);
    shortcut._button = "Skill";
    Tap("Space");
    EXPECT_EQ(clicks, 1) << "Dodge is no longer its button";
    Tap("E");
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonShortcutTest, FindsAButtonBoundAfterItLookedForIt) {
    shortcut._button = "Jump";
    Tap("J");
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(log.Contains(qm::LogLevel::Warning, "Input button 'Jump' is not defined"));
    input.BindButton("Jump", {"J"});
    Tap("J");
    EXPECT_EQ(clicks, 1);
}

}  // namespace
