/*
 * Builds small widget trees under the fixture's canvas, sends pointer input at chosen points and
 * checks which object reacts and how. Most tests go through UiDriver and compare its return value,
 * click counters or the events that Recorder appends to a shared list. Positions are bottom-left
 * corners followed by sizes, so {100, 100}, {200, 200} spans 100 to 300 on both axes. Sibling
 * order, canvas sort order and blocking flags decide who is hit. The last test feeds InputSystem
 * directly and steps the world, because it checks how widgets and the joystick share a press.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiScene.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiDriver.h"

namespace qm {
namespace {

// One list for all recorders, so a test can check the order of events across objects as well as
// within one.
std::vector<std::string> g_events;

// Records every pointer event its object receives.
class Recorder : public Component, public PointerHandler {
public:
    void OnPointerEnter(const PointerEvent&) override { Note("enter"); }
    void OnPointerExit(const PointerEvent&) override { Note("exit"); }
    void OnPointerDown(const PointerEvent&) override { Note("down"); }
    void OnPointerUp(const PointerEvent&) override { Note("up"); }
    void OnPointerClick(const PointerEvent&) override { Note("click"); }

private:
    // The object's name goes in front, giving entries such as "A.down", so two recorders can be
    // told apart.
    void Note(const char* what) { g_events.push_back(gameObject().name + "." + what); }
};

class PointerRoutingTest : public test::UiTest {
protected:
    // The list is global and outlives a fixture, so without this a test would start with the
    // events of the one before.
    void SetUp() override { g_events.clear(); }
    UiDriver driver{world};
};

TEST_F(PointerRoutingTest, TheTopmostWidgetTakesThePress) {
    int below = 0, above = 0;
    // The two squares share only the area from 100 to 200 on both axes: {150, 150} lies in both,
    // {50, 50} in this one alone.
    ButtonAt("Below", canvas, {0, 0}, {200, 200}, &below);
    ButtonAt("Above", canvas, {100, 100}, {200, 200}, &above);
    EXPECT_TRUE(driver.Tap({150, 150}));  // both overlap here; the later sibling is on top
    EXPECT_TRUE(driver.Tap({50, 50}));    // only the lower one
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 1);
    EXPECT_FALSE(driver.Tap({500, 500}));  // nothing there
}

TEST_F(PointerRoutingTest, AHigherCanvasCoversALowerOne) {
    int lobby = 0;
    ButtonAt("Start", canvas, {0, 0}, {200, 200}, &lobby);
    // Sort order 10 beats the fixture canvas's default of 0, so everything here lies above
    // "Start".
    GameObject& overlay = MakeCanvas("Overlay", 10);
    GameObject& fade = Widget("Fade", overlay, {0, 0}, {1080, 1920});
    fade.AddComponent<Image>().color = {0, 0, 0, 0};  // invisible, but it still takes the pointer
    // The driver presses where the button is instead of invoking its listeners, so a cover makes
    // the click fail and the warning names what was hit.
    EXPECT_FALSE(driver.ClickButton("Start"));
    EXPECT_EQ(lobby, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "UiDriver: button 'Start' was not clicked (the press hit 'Fade')"));
}

TEST_F(PointerRoutingTest, CanvasGroupThatDoesNotBlockLetsPressesThrough) {
    int clicks = 0;
    ButtonAt("Start", canvas, {0, 0}, {200, 200}, &clicks);
    GameObject& fade = Widget("Fade", canvas, {0, 0}, {1080, 1920});
    fade.AddComponent<Image>().color = {0, 0, 0, 1};
    auto& group = fade.AddComponent<CanvasGroup>();
    // Alpha stays 0 for the whole test, so the different results below come from blocksRaycasts
    // alone.
    group.alpha = 0.f;
    group.blocksRaycasts = false;
    EXPECT_TRUE(driver.ClickButton("Start"));
    // The fade begins: from now on the overlay blocks.
    group.blocksRaycasts = true;
    EXPECT_FALSE(driver.ClickButton("Start"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRoutingTest, PassThroughWidgetsAndNonInteractableGroups) {
    int clicks = 0;
    Button& button = ButtonAt("Buy", canvas, {0, 0}, {200, 200}, &clicks);
    // Same rectangle as the button and created after it, so this label would take the press if its
    // image counted as a target.
    GameObject& label = Widget("Label", canvas, {0, 0}, {200, 200});
    Image& labelImage = label.AddComponent<Image>();
    labelImage.raycastTarget = false;  // drawn over the button, ignored by the pointer
    EXPECT_TRUE(driver.ClickButton("Buy"));

    // Made a target again, so that only the disabled state can explain the next click getting
    // through.
    labelImage.raycastTarget = true;
    labelImage.SetEnabled(false);  // a disabled graphic neither draws nor blocks
    EXPECT_TRUE(driver.ClickButton("Buy"));

    // The group sits on the button's parent, which shows that interactable is inherited from
    // ancestors.
    auto& group = canvas.AddComponent<CanvasGroup>();
    group.interactable = false;
    EXPECT_FALSE(button.IsInteractable());
    EXPECT_FALSE(driver.ClickButton("Buy"));
    // The group is restored first, so the refusal that follows is due to the button's own flag.
    group.interactable = true;
    button.interactable = false;
    EXPECT_FALSE(driver.ClickButton("Buy"));
    // The two clicks are those made past the label; neither refused click reached the listener.
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerRoutingTest, EventsBubbleToTheFirstObjectWithAHandler) {
    GameObject& card = Widget("Card", canvas, {0, 0}, {300, 300});
    card.AddComponent<Image>();
    card.AddComponent<Recorder>();
    // Has an image to be hit but no handler. It spans 10 to 60, so the press at {20, 20} lands on
    // it and is passed up to the card.
    GameObject& icon = Widget("Icon", card, {10, 10}, {50, 50});
    icon.AddComponent<Image>();
    driver.Press({20, 20});
    driver.Move({200, 200});  // still over the card
    driver.Release({200, 200});
    driver.Move({600, 600});  // the mouse leaves
    // Going from the icon to bare card changes the graphic under the pointer but not the handling
    // object, so there is no extra exit or enter, and the release still counts as a click.
    EXPECT_EQ(g_events, (std::vector<std::string>{"Card.enter", "Card.down", "Card.up", "Card.click", "Card.exit"}));
}

TEST_F(PointerRoutingTest, ClickNeedsTheReleaseOverThePressedObject) {
    for (const char* name : {"A", "B"}) {
        // A spans x from 0 to 200 and B from 300 to 500, so the move from 50 to 350 goes from one
        // to the other.
        GameObject& o = Widget(name, canvas, {name[0] == 'A' ? 0.f : 300.f, 0}, {200, 200});
        o.AddComponent<Image>();
        o.AddComponent<Recorder>();
    }
    driver.Press({50, 50});
    driver.Move({350, 50});
    driver.Release({350, 50});
    // The up event goes to A, which took the press, although the pointer is over B by then. B sees
    // only the enter, and nobody gets a click.
    EXPECT_EQ(g_events, (std::vector<std::string>{"A.enter", "A.down", "A.exit", "B.enter", "A.up"}));
}

TEST_F(PointerRoutingTest, TouchesLeaveWhenLifted) {
    GameObject& tab = Widget("Tab", canvas, {0, 0}, {200, 200});
    tab.AddComponent<Image>();
    tab.AddComponent<Recorder>();
    driver.Tap({50, 50}, 7);
    // The exit follows the click without any Move, unlike the mouse in the bubbling test, which
    // leaves only once it is moved away.
    EXPECT_EQ(g_events, (std::vector<std::string>{"Tab.enter", "Tab.down", "Tab.up", "Tab.click", "Tab.exit"}));
}

TEST_F(PointerRoutingTest, PressSelectsTheButtonAndAnEmptyPressClearsIt) {
    Button& card = ButtonAt("character_2", canvas, {0, 0}, {200, 200});
    // A child with a graphic but no button of its own; pressing it must select the enclosing card.
    GameObject& portrait = Widget("Portrait", card.gameObject(), {0, 0}, {100, 100});
    portrait.AddComponent<Image>();
    // The "empty" press still hits a graphic here, but no button is found on it or above it.
    GameObject& background = Widget("Background", canvas, {500, 0}, {200, 200});
    background.AddComponent<Image>();

    driver.Tap({50, 50});  // on the portrait inside the card
    EXPECT_EQ(ui.SelectedObject(), &card.gameObject());
    driver.Tap({600, 50});
    EXPECT_EQ(ui.SelectedObject(), nullptr);
    card.interactable = false;
    driver.Tap({50, 50});
    EXPECT_EQ(ui.SelectedObject(), nullptr);
}

TEST_F(PointerRoutingTest, ListenersCanBeReplacedAndRemoved) {
    std::vector<int> picks;
    Button& card = ButtonAt("Card", canvas, {0, 0}, {200, 200});
    card.onClick.AddListener([&] { picks.push_back(1); });
    // Drops the first listener before any click, so 1 must never show up in picks.
    card.onClick.RemoveAllListeners();
    card.onClick.AddListener([&] { picks.push_back(2); });
    // A listener that rewires the button while it runs: the new wiring counts from the next click.
    card.onClick.AddListener([&] {
        card.onClick.RemoveAllListeners();
        card.onClick.AddListener([&] { picks.push_back(3); });
    });
    EXPECT_TRUE(driver.ClickButton("Card"));
    EXPECT_TRUE(driver.ClickButton("Card"));
    // The first click runs 2 and then the rewiring. The listener for 3 is added during that click
    // but waits for the second, by which time 2 and the rewiring are gone.
    EXPECT_EQ(picks, (std::vector<int>{2, 3}));
    EXPECT_FALSE(driver.ClickButton("Missing"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "UiDriver: no active button named 'Missing'"));
}

TEST_F(PointerRoutingTest, OfSameNamedButtonsTheReachableOneIsClicked) {
    int shop = 0, panel = 0;
    ButtonAt("Payment_Gold_1", canvas, {0, 0}, {200, 200}, &shop);
    GameObject& popup = Widget("BG", canvas, {0, 0}, {1080, 1920});
    // Covers the whole area, so the shop's button beneath it can't be reached while the one inside
    // the popup can.
    popup.AddComponent<Image>();
    ButtonAt("Payment_Gold_1", popup, {400, 400}, {200, 200}, &panel);
    EXPECT_TRUE(driver.ClickButton("Payment_Gold_1"));
    EXPECT_EQ(panel, 1);
    EXPECT_EQ(shop, 0);
}

TEST_F(PointerRoutingTest, ButtonStateFollowsThePointerAndTintsItsImage) {
    Button& b = ButtonAt("Skill", canvas, {0, 0}, {200, 200});
    // Layout comes first so that the draw list reflects the current button state. The button's
    // image is the only thing drawn, and its red is 1 when untinted, so red reads directly as the
    // tint.
    auto tintOf = [&] {
        ui.Layout();
        return ui.DrawList().front().color.r;
    };
    EXPECT_EQ(b.State(), ButtonState::Normal);
    driver.Move({50, 50});
    EXPECT_EQ(b.State(), ButtonState::Highlighted);
    EXPECT_NEAR(tintOf(), 0.96f, 1e-6f);
    driver.Press({50, 50});
    EXPECT_EQ(b.State(), ButtonState::Pressed);
    EXPECT_NEAR(tintOf(), 0.78f, 1e-6f);
    driver.Release({50, 50});
    driver.Move({500, 500});
    EXPECT_EQ(b.State(), ButtonState::Normal);
    EXPECT_NEAR(tintOf(), 1.f, 1e-6f);
    canvas.SetActive(false);  // a hidden canvas neither draws nor takes the pointer
    ui.Layout();
    EXPECT_TRUE(ui.DrawList().empty());
    // The same point was over the button earlier, so only the inactive canvas explains the miss.
    EXPECT_FALSE(driver.Tap({50, 50}));
}

TEST_F(PointerRoutingTest, ScaledButtonsAreHitWhereTheyAreDrawn) {
    int clicks = 0;
    Button& b = ButtonAt("Small", canvas, {0, 0}, {200, 200}, &clicks);
    // With the pivot at the bottom-left corner, half scale shrinks 200 to 100 towards {0, 0}: {90,
    // 90} is still inside, while {150, 150} is inside only the unscaled rectangle.
    b.GetComponent<RectTransform>()->pivot = Vec2(0.f);
    b.transform().SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_FALSE(driver.Tap({150, 150}));
    EXPECT_TRUE(driver.Tap({90, 90}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRoutingTest, PressesOnWidgetsDoNotMoveTheStick) {
    int clicks = 0;
    ButtonAt("Skill", canvas, {800, 100}, {200, 200}, &clicks);
    InputSystem& input = world.GetSystem<InputSystem>();
    const Joystick& stick = *input.FindJoystick("Movement");

    // The press lands on the button (x 800 to 1000) and is then dragged 200 to the left, which
    // would deflect the stick if the stick had taken it.
    input.PointerDown(1, {900, 200});
    input.PointerMove(1, {700, 200});
    world.Step(1.f / 60.f);
    EXPECT_FALSE(stick.IsTouched());
    EXPECT_EQ(stick.Horizontal(), 0.f);
    // Released back over the button, so the click counts even though the pointer had strayed to x
    // 700 in between.
    input.PointerUp(1, {900, 200});
    world.Step(1.f / 60.f);
    EXPECT_EQ(clicks, 1);

    // A new pointer starts on bare canvas, so the stick takes it; dragging straight up by 150 is
    // enough for full deflection.
    input.PointerDown(2, {300, 300});
    input.PointerMove(2, {300, 450});
    world.Step(1.f / 60.f);
    EXPECT_TRUE(stick.IsTouched());
    EXPECT_NEAR(stick.Vertical(), 1.f, 1e-5f);
}

}  // namespace
}  // namespace qm
