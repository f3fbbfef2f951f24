/*
 * Drives the game through a real X11 window with xdotool and checks what the engine makes of the
 * input. Each test first runs in the parent, which launches the same binary under Xvfb with a flag
 * set and the filter narrowed to that test; the child then opens the battle and does the work.
 * Input sent by xdotool waits until the loop runs, so the tests send an event, run a few frames
 * and then look at the result.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ProcessRun.h"
#include "app/SceneStart.h"
#include "engine/camera/Camera.h"
#include "engine/content/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "frontend/FrontEnd.h"
#include "frontend/GameLoop.h"
#include "support/TestWorld.h"

namespace qm {
namespace {

// The window part runs in a child copy of this test under its own Xvfb, so the real input path
// (X server -> SDL -> engine input and UI) is what the assertions see.
constexpr const char* kChildFlag = "QM_WINDOW_TEST_CHILD";

bool InChild() { return std::getenv(kChildFlag) != nullptr; }

// Fails the calling test if a tool is missing or the child does not pass. An ASSERT leaves just
// this function, so callers return straight after it. testName must be spelled like the test
// itself, since it becomes the filter.
void RunInChild(const std::string& testName) {
    const std::string xvfb = test::XvfbPrefix();
    ASSERT_FALSE(xvfb.empty()) << "xvfb-run is not installed: the window tests cannot run (scripts/setup.sh installs xvfb, xauth and xdotool)";
    ASSERT_EQ(test::RunCommand("command -v xdotool").code, 0) << "xdotool is not installed (scripts/setup.sh installs it)";
    const test::ProcessResult r = test::RunCommand(std::string(kChildFlag) + "=1 " + xvfb + test::Quote(test::TestBinaryPath()) +
                                                   " --gtest_filter=WindowInputTest." + testName);
    EXPECT_TRUE(r.exited) << "the window test crashed:\n" << r.output;
    EXPECT_EQ(r.code, 0) << r.output;
    // A filter that matches no test still exits with 0; this line catches a misspelt name.
    EXPECT_NE(r.output.find("[  PASSED  ] 1 test"), std::string::npos) << r.output;
}

class WindowInputTest : public test::WorldTest {
protected:
    // In the child: a visible window showing the battle, focused for input.
    void OpenBattle() {
        std::string error;
        WindowOptions options;
        options.title = "Quillmere window test";
        options.vsync = false;
        frontEnd = FrontEnd::Open(options, error);
        ASSERT_TRUE(frontEnd) << error;
        frontEnd->Attach(world);
        ASSERT_TRUE(StartScene(world, "SampleScene 1"));
        Frames(20);
        const unsigned long id = frontEnd->window().X11Id();
        ASSERT_NE(id, 0ul) << "not an X11 window";
        windowId = std::to_string(id);
        // --sync returns once the window has the focus, and the frames after it let the game take
        // in the focus event before input is sent.
        ASSERT_EQ(Xdotool("windowfocus --sync " + windowId), 0);
        Frames(10);
    }
    // Returns how many frames were really run, which is less than n when the window is closed.
    long long Frames(int n) { return GameLoop::Run(*frontEnd, world, n); }
    // Waits for xdotool to finish and gives its exit code, 0 for success. The effect in the game
    // shows after the next call of Frames.
    static int Xdotool(const std::string& args) { return test::RunCommand("xdotool " + args).code; }

    // Attached to the base fixture's world. Members of a derived class are destroyed before those
    // of its base, so the front end goes first.
    std::unique_ptr<FrontEnd> frontEnd;
    std::string windowId;
};

TEST_F(WindowInputTest, KeyMovesTheJoystickAndReleasingCentresIt) {
    if (!InChild()) return RunInChild("KeyMovesTheJoystickAndReleasingCentresIt");
    OpenBattle();
    const Joystick* stick = Input::GetJoystick("Movement");
    ASSERT_TRUE(stick);
    EXPECT_EQ(stick->Horizontal(), 0.f);
    // The key stays down until the keyup further on, so the stick is read while it is held.
    ASSERT_EQ(Xdotool("keydown d"), 0);
    Frames(10);
    EXPECT_GT(stick->Horizontal(), 0.5f);
    EXPECT_EQ(stick->Vertical(), 0.f);
    // Release and press go out together, so the checks after it show that D's push is gone while
    // the arrow's has begun.
    ASSERT_EQ(Xdotool("keyup d keydown Up"), 0);
    Frames(10);
    EXPECT_EQ(stick->Horizontal(), 0.f);
    EXPECT_GT(stick->Vertical(), 0.5f);
    ASSERT_EQ(Xdotool("keyup Up"), 0);
    Frames(10);
    EXPECT_EQ(stick->Vertical(), 0.f);
}

TEST_F(WindowInputTest, ClickOnTheHudButtonRaisesItsListener) {
    if (!InChild()) return RunInChild("ClickOnTheHudButtonRaisesItsListener");
    OpenBattle();
    GameObject* buttonObject = world.FindObject("BtnSkill");
    ASSERT_TRUE(buttonObject);
    Button* button = buttonObject->GetComponent<Button>();
    ASSERT_TRUE(button);
    int heard = 0;
    button->onClick.AddListener([&heard] { ++heard; });
    // Under Xvfb the drawable is the window size, so canvas-to-window pixels are window points.
    const Rect r = buttonObject->GetComponent<RectTransform>()->rect();
    const Vec2 centre = world.GetSystem<UiSystem>().CanvasToWindow(r.Center());
    // A miss first: a click on the arena must not reach the button.
    ASSERT_EQ(Xdotool("mousemove --window " + windowId + " 270 400 click 1"), 0);
    Frames(10);
    EXPECT_EQ(heard, 0);
    ASSERT_EQ(Xdotool("mousemove --window " + windowId + " " + std::to_string(static_cast<int>(centre.x)) + " " +
                      std::to_string(static_cast<int>(centre.y)) + " click 1"),
              0);
    Frames(10);
    // Press and release make one click, so the count must be exactly 1, neither 0 nor 2.
    EXPECT_EQ(heard, 1);
}

TEST_F(WindowInputTest, F1ShowsTheOverlayAndARightClickPicksWhatIsUnderIt) {
    if (!InChild()) return RunInChild("F1ShowsTheOverlayAndARightClickPicksWhatIsUnderIt");
    OpenBattle();
    EXPECT_FALSE(frontEnd->overlay().visible);
    // "key" sends a press and a release. F1 toggles the overlay, which is why the same call hides
    // it again at the end.
    ASSERT_EQ(Xdotool("key F1"), 0);
    Frames(5);
    EXPECT_TRUE(frontEnd->overlay().visible);
    GameObject* crystal = world.FindObject("Intact");
    ASSERT_TRUE(crystal);
    const Vec3 s = Camera::main()->WorldToScreenPoint(crystal->transform().position());
    int w = 0, h = 0;
    frontEnd->window().WindowSize(w, h);
    // Window points count y from the top and screen points from the bottom, hence h - y: in a
    // window 960 high, a screen y of 600 is clicked at 360. Button 3 is the right one.
    ASSERT_EQ(Xdotool("mousemove --window " + windowId + " " + std::to_string(static_cast<int>(s.x)) + " " +
                      std::to_string(h - static_cast<int>(s.y)) + " click 3"),
              0);
    Frames(5);
    EXPECT_EQ(frontEnd->overlay().picked(), crystal);
    ASSERT_EQ(Xdotool("key F1"), 0);
    Frames(5);
    EXPECT_FALSE(frontEnd->overlay().visible);
}

TEST_F(WindowInputTest, WindowRunsFramesAndClosesOnQuit) {
    if (!InChild()) return RunInChild("WindowRunsFramesAndClosesOnQuit");
    OpenBattle();
    // Taken before the run so that the two counts can be compared: 15 turns of the loop must
    // advance the world by 15 frames, with none dropped or doubled.
    const long long before = world.time().frameCount;
    EXPECT_EQ(Frames(15), 15);
    EXPECT_EQ(world.time().frameCount, before + 15);
    // Every scenery mesh of the arena, and the parts of the hero's body on top.
    std::vector<MeshRenderer*> meshes;
    world.FindObjectsOfType(meshes);
    ASSERT_GT(meshes.size(), 10u);
    // The renderers found are a lower bound with five more on top: 20 of them would call for at
    // least 25 drawn instances.
    EXPECT_GE(frontEnd->scene().stats().meshInstances, static_cast<int>(meshes.size()) + 5);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL copies the event into its queue, so the local variable need not outlive the call.
    SDL_PushEvent(&quit);
    EXPECT_EQ(Frames(100), 0);  // the loop stops at the close before running a frame
    frontEnd.reset();           // window, context and ImGui go without complaint
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace qm
