/*
 * Checks that button clicks wired as data, by target and method name, reach registered component
 * methods. One test loads a menu from JSON, instantiates it and clicks its button; the other
 * pushes broken and working actions by hand. The menu methods append to a shared list that SetUp
 * clears, so both the choice and the order of calls can be compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiScene.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/content/ContentLoader.h"
#include "engine/ui/UiDriver.h"

namespace qm {
namespace {

std::vector<std::string> g_calls;

class StartMenu : public Component {
public:
    virtual void OnClickStartGame() { g_calls.push_back("start"); }
    void OnClickOptions() { g_calls.push_back("options"); }
};
QM_REGISTER_COMPONENT(StartMenu);
// Actions are looked up by the method's name as a string, so the name in the content must match
// the one registered here.
QM_REGISTER_SCENE_ACTION(StartMenu, OnClickStartGame);
QM_REGISTER_SCENE_ACTION(StartMenu, OnClickOptions);

class LobbyMenu : public StartMenu {
public:
    void OnClickStartGame() override { g_calls.push_back("lobby start"); }
};
// Only the component is registered, not its methods; the actions come from StartMenu's
// registrations.
QM_REGISTER_COMPONENT(LobbyMenu);

class SceneActionTest : public test::UiTest {
protected:
    void SetUp() override { g_calls.clear(); }
    UiDriver driver{world};
};

// A menu as a content designer writes it: the button's click is wired in the file.
const char* const kMenu = R"({
  "components": [{"type": "Canvas"}, {"type": "LobbyMenu"}],
  "children": [{
    "name": "BtnStart",
    "position": [0, -300, 0],
    "components": [
      {"type": "RectTransform", "anchorMin": [0.5, 0.5, 0], "anchorMax": [0.5, 0.5, 0], "sizeDelta": [400, 120, 0]},
      {"type": "Image", "sprite": "btn_start", "color": "#ffcc00"},
      {"type": "Button", "onClick": [
        {"target": {"path": ".", "type": "LobbyMenu"}, "method": "OnClickStartGame"},
        {"target": {"path": "."}, "method": "OnClickOptions"}
      ]}
    ]
  }]
})";

TEST_F(SceneActionTest, ContentWiredClicksCallTheNamedMethodsOnTheCopy) {
    GameObject* menu = ContentLoader::ReadTemplate("Menu", kMenu, "menu test");
    ASSERT_NE(menu, nullptr);
    GameObject& copy = world.Instantiate(*menu);
    Button* button = copy.Find("BtnStart")->GetComponent<Button>();
    ASSERT_EQ(button->onClickActions.size(), 2u);
    // The path "." stands for the menu's root, where LobbyMenu sits, not for BtnStart.
    // Instantiating has to redirect the reference, or clicks on the copy would call the template.
    EXPECT_EQ(button->onClickActions[0].target.Get(), copy.GetComponent<LobbyMenu>());  // not the template's

    button->onClick.AddListener([] { g_calls.push_back("listener"); });
    EXPECT_TRUE(driver.ClickButton("BtnStart"));
    // A registration on the base class serves the subclass, virtually; content calls come first.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"lobby start", "options", "listener"}));
    // The second action names no component type, and resolving it must not warn either.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(SceneActionTest, MissingTargetsAndMethodsWarnWhenClicked) {
    Button& b = ButtonAt("BtnQuit", canvas, {0, 0}, {100, 100});
    StartMenu& menu = canvas.AddComponent<StartMenu>();
    // Two broken actions come before a good one: an unregistered method, then a null target. Each
    // warns and is skipped, so the third still runs and "start" is the only call.
    b.onClickActions.push_back({&menu, "OnClickQuit"});
    b.onClickActions.push_back({nullptr, "OnClickStartGame"});
    b.onClickActions.push_back({&menu, "OnClickStartGame"});
    // True although two actions fail, because the press itself reached the button.
    EXPECT_TRUE(driver.ClickButton("BtnQuit"));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"start"}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'BtnQuit': no scene action 'OnClickQuit' on StartMenu"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'BtnQuit': scene action 'OnClickStartGame' has no target"));
}

}  // namespace
}  // namespace qm
