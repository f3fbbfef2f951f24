// The UI's interaction switches, all on by default, each run on and then off on one small tree:
// a full-screen backdrop, a panel with a canvas group, and a button inside it.
#include <gtest/gtest.h>

#include <string>

#include "UiScene.h"
#include "engine/ui/UiDriver.h"

namespace qm {
namespace {

class InteractionSwitchTest : public test::UiTest {
protected:
    GameObject& backdrop = Widget("Backdrop", canvas, {0, 0}, {1080, 1920});
    GameObject& panel = Widget("Panel", canvas, {0, 0}, {400, 400});
    int clicks = 0;
    Button& button = ButtonAt("Buy", panel, {0, 0}, {200, 200}, &clicks);
    CanvasGroup& group = panel.AddComponent<CanvasGroup>();
    UiDriver driver{world};

    void SetUp() override { backdrop.AddComponent<Image>(); }
};

TEST_F(InteractionSwitchTest, EachSwitchOffChangesWhatThePointerAndTheButtonDo) {
    struct Row {
        const char* what;
        bool* flag;
        // With the switch off:
        bool takesPointer;   // a press lands on the button (not the backdrop)
        bool interactable;   // clicks, by pointer or by script, run its listeners
    };
    const Row rows[] = {
        // A locked button still takes the press: it does not let it through to what is beneath.
        {"Button.interactable", &button.interactable, true, false},
        {"CanvasGroup.interactable", &group.interactable, true, false},
        // A group or graphic that lets the pointer through leaves the button clickable by script.
        {"CanvasGroup.blocksRaycasts", &group.blocksRaycasts, false, true},
        {"Graphic.raycastTarget", &button.GetComponent<Image>()->raycastTarget, false, true},
    };
    const Vec2 onButton{100, 100};
    for (const Row& row : rows) {
        for (const bool off : {false, true}) {
            SCOPED_TRACE(testing::Message() << row.what << (off ? " off" : " on"));
            *row.flag = !off;
            ui.Layout();
            const bool takes = !off || row.takesPointer;
            const bool works = !off || row.interactable;

            EXPECT_EQ(ui.HitTest(onButton), takes ? &button.gameObject() : &backdrop);
            EXPECT_EQ(button.IsInteractable(), works);
            EXPECT_EQ(button.State(), works ? ButtonState::Normal : ButtonState::Disabled);
            EXPECT_EQ(button.Tint(), works ? button.normalColor : button.disabledColor);

            clicks = 0;
            EXPECT_TRUE(driver.Tap(onButton));  // the button or the backdrop takes it
            EXPECT_EQ(clicks, takes && works ? 1 : 0);
            EXPECT_EQ(driver.ClickButton("Buy"), takes && works);
            button.Click();
            EXPECT_EQ(clicks, takes && works ? 3 : works ? 1 : 0);
            driver.Move({900, 1800});  // the mouse leaves, so the next pass starts unhovered
        }
        *row.flag = true;
    }
}

}  // namespace
}  // namespace qm
