/*
 * Plays through the battle HUD with real mouse and key input and saves pictures along the way. The
 * single test runs twice: the outer run starts the same binary again under a virtual X server with
 * an environment flag set, and the inner run, seeing that flag, opens the window and does the
 * work. OpenBattle must come first, as it sets the window id and the HUD and manager pointers that
 * the other helpers and checks use. Input is sent by xdotool, and frames are then run so that the
 * game can take it in.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ProcessRun.h"
#include "actors/PlayerActor.h"
#include "app/SceneStart.h"
#include "battle/ActorManager.h"
#include "battle/InGameManager.h"
#include "battle/MNUi.h"
#include "engine/core/Files.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "frontend/FrontEnd.h"
#include "frontend/GameLoop.h"
#include "frontend/PngWriter.h"
#include "frontend/gl/RenderTarget.h"
#include "support/TestWorld.h"

namespace qm {
namespace {

// The battle screen in a real window under its own Xvfb: the X server's key presses and clicks
// reach the HUD through SDL, the input service and the UI, and pictures of the HUD, a level-up
// choice and the result popup are written to <build>/screenshots for a person to look at.
constexpr const char* kChildFlag = "QM_BATTLE_SCREEN_CHILD";

// Only the variable's presence counts, not its value.
bool InChild() { return std::getenv(kChildFlag) != nullptr; }

std::filesystem::path ScreenshotFolder() {
    // Goes up two levels from the binary: the first parent_path drops the file name, the second
    // its folder.
    return std::filesystem::path(test::TestBinaryPath()).parent_path().parent_path() / "screenshots";
}

class BattleScreenWindowTest : public test::WorldTest {
protected:
    void TearDown() override {
        // The window goes before the base class tears down the world it was attached to.
        frontEnd.reset();
        Files::SetDataFolder({});
        std::error_code ec;
        // The outer run never opens a battle, so its folder is empty and there is nothing to
        // remove. The error_code overload keeps a failed removal from throwing.
        if (!dataFolder.empty()) std::filesystem::remove_all(dataFolder, ec);
        WorldTest::TearDown();
    }
    void OpenBattle() {
        // A save of its own: the result popup pays into it.
        std::string pattern = (std::filesystem::temp_directory_path() / "qm-screen-XXXXXX").string();
        // mkdtemp writes the name it chose over the X's in place, so pattern holds the real folder
        // afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dataFolder = pattern;
        // Set before the scene starts, so the battle never works with the player's real save.
        Files::SetDataFolder(dataFolder);
        std::string error;
        WindowOptions options;
        options.title = "Quillmere battle screen test";
        options.vsync = false;
        frontEnd = FrontEnd::Open(options, error);
        ASSERT_TRUE(frontEnd) << error;
        frontEnd->Attach(world);
        ASSERT_TRUE(StartScene(world, "SampleScene 1"));
        Frames(20);
        windowId = std::to_string(frontEnd->window().X11Id());
        // Key() names no window, so its key presses go to whichever window has the focus; this one
        // has to have it first.
        ASSERT_EQ(Xdotool("windowfocus --sync " + windowId), 0);
        Frames(10);
        hud = MNUi::Instance();
        manager = ActorManager::Instance();
        ASSERT_TRUE(hud && manager);
    }
    // Runs exactly n frames of the game loop; input and changes to the scene show their effect
    // only after some of these.
    long long Frames(int n) { return GameLoop::Run(*frontEnd, world, n); }
    static int Xdotool(const std::string& args) { return test::RunCommand("xdotool " + args).code; }
    // Taps the centre of a HUD button with the mouse.
    void Click(const char* name) {
        GameObject* object = world.FindObject(name);
        ASSERT_TRUE(object) << name;
        // The rectangle is in canvas units while xdotool wants pixels relative to the window,
        // hence the conversion.
        const Vec2 centre = world.GetSystem<UiSystem>().CanvasToWindow(object->GetComponent<RectTransform>()->rect().Center());
        ASSERT_EQ(Xdotool("mousemove --window " + windowId + " " + std::to_string(static_cast<int>(centre.x)) + " " +
                          std::to_string(static_cast<int>(centre.y)) + " click 1"),
                  0);
        // The click arrives through the X server, so a few frames are needed before the caller can
        // check its effect.
        Frames(6);
    }
    void Key(const char* key) {
        ASSERT_EQ(Xdotool(std::string("key ") + key), 0);
        Frames(6);
    }
    void Screenshot(const char* file) {
        int w = 0, h = 0;
        frontEnd->window().WindowSize(w, h);
        RenderTarget target;
        ASSERT_TRUE(target.Create(w, h));
        frontEnd->Render(world, &target);
        frontEnd->Render(world, &target);
        // Makes the window the drawing target again, since `target` is local and gone once this
        // returns.
        RenderTarget::BindWindow();
        std::vector<uint8_t> pixels;
        target.ReadPixels(pixels);
        std::filesystem::create_directories(ScreenshotFolder());
        const std::string path = (ScreenshotFolder() / file).string();
        ASSERT_TRUE(PngWriter::Write(path, w, h, pixels)) << path;
        std::printf("screenshot: %s\n", path.c_str());
    }
    // An empty handle counts as not shown, and so does an object whose parent is inactive.
    static bool Shown(const Handle<GameObject>& o) { return o && o->activeInHierarchy(); }

    std::unique_ptr<FrontEnd> frontEnd;
    std::string windowId;
    std::filesystem::path dataFolder;
    // Not owned: both are singletons of the running scene, fetched once it has started.
    MNUi* hud = nullptr;
    ActorManager* manager = nullptr;
};

TEST_F(BattleScreenWindowTest, TheHudsButtonsAnswerClicksAndKeysAndEachScreenIsPictured) {
    if (!InChild()) {
        const std::string xvfb = test::XvfbPrefix();
        // A missing tool fails the test with a hint on what to install instead of skipping it.
        ASSERT_FALSE(xvfb.empty()) << "xvfb-run is not installed (scripts/setup.sh installs xvfb, xauth and xdotool)";
        ASSERT_EQ(test::RunCommand("command -v xdotool").code, 0) << "xdotool is not installed";
        const test::ProcessResult r =
            test::RunCommand(std::string(kChildFlag) + "=1 " + xvfb + test::Quote(test::TestBinaryPath()) +
                             " --gtest_filter=BattleScreenWindowTest.TheHudsButtonsAnswerClicksAndKeysAndEachScreenIsPictured");
        EXPECT_TRUE(r.exited) << "the window test crashed:\n" << r.output;
        EXPECT_EQ(r.code, 0) << r.output;
        // The exit code isn't enough: a filter that matches no test also ends with 0, for instance
        // after the test is renamed without changing the string above.
        EXPECT_NE(r.output.find("[  PASSED  ] 1 test"), std::string::npos) << r.output;
        return;
    }
    OpenBattle();
    Frames(240);  // the wave banner is up four seconds in
    Screenshot("hud.png");

    auto* hero = dynamic_cast<PlayerActor*>(manager->_currentPlayer.Get());
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(manager->_isDodgeOn);
    Click("BtnDodge");
    EXPECT_FALSE(manager->_isDodgeOn);
    // A dodge can play out as a dash or as a roll, so either one proves that the click arrived.
    EXPECT_TRUE(hero->_isDash || hero->_actorState == ActorState::Roll);

    // Fills the charge directly instead of waiting for it; the two frames let the hero's update
    // turn the full timer into the ready flag.
    hero->_skillTimer = hero->_maxSkillTimer;  // charged
    Frames(2);
    ASSERT_TRUE(hero->_isSkillReady);
    Key("e");
    EXPECT_FALSE(hero->_isSkillReady) << "E cast the skill";
    // The key press used up the charge, so it is filled again to test the button on its own.
    hero->_skillTimer = hero->_maxSkillTimer;
    Frames(2);
    ASSERT_TRUE(hero->_isSkillReady);
    Click("BtnSkill");
    EXPECT_FALSE(hero->_isSkillReady) << "the SKILL button cast it";

    Key("Escape");
    EXPECT_TRUE(Shown(hud->_uiOption));
    EXPECT_EQ(Time::TimeScale(), 0.f);
    // Compared exactly afterwards: with a time scale of 0, thirty frames must add nothing at all
    // to the world's time.
    const double paused = world.time().time;
    Frames(30);
    EXPECT_EQ(world.time().time, paused) << "the battle stands still under the options";
    Screenshot("options.png");
    Click("BtnResume");
    EXPECT_FALSE(Shown(hud->_uiOption));
    EXPECT_EQ(Time::TimeScale(), 1.f);
    // The options were closed with the button before; this pair shows that Escape alone both opens
    // and closes them.
    Key("Escape");
    EXPECT_TRUE(Shown(hud->_uiOption));
    Key("Escape");
    EXPECT_FALSE(Shown(hud->_uiOption));

    // Opened directly, so the test needn't earn a level first.
    hud->ViewSelectUi();
    Frames(6);
    ASSERT_TRUE(Shown(hud->_uiSelect));
    Screenshot("levelup.png");
    Key("space");  // the dodge button lies under the choice
    EXPECT_TRUE(Shown(hud->_uiSelect));
    // Picks an option by its number key, which must close the choice and set time running again.
    Key("2");
    EXPECT_FALSE(Shown(hud->_uiSelect));
    EXPECT_EQ(Time::TimeScale(), 1.f);

    // Sets a wave and raises the game-over event by hand, so the result popup appears without the
    // battle being played to its end.
    InGameManager::Instance()->_currentWave = 11;
    manager->OnGameOverHandler.Invoke();
    Frames(6);
    ASSERT_TRUE(Shown(hud->_uiResult));
    Screenshot("result.png");
}

}  // namespace
}  // namespace qm
