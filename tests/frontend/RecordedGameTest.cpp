/*
 * Records a short game in a real window while a script presses a key and drags the pointer, then
 * loads the recording and replays it without a window. The work is split over two processes: the
 * parent checks the tools and starts this same binary again under Xvfb with an environment flag
 * set, and the child that sees the flag does the recording and the checks. The child's outcome
 * comes back to the parent as an exit code and printed output.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ProcessRun.h"
#include "app/RecordedGame.h"
#include "app/SimReplay.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "frontend/FrontEnd.h"

namespace {

namespace fs = std::filesystem;
using qm::test::RunCommand;

constexpr const char* kChildFlag = "QM_RECORDED_GAME_TEST_CHILD";

// A person plays under Xvfb: xdotool holds D, then drags the touch stick, while the window
// records; the recording must then replay headless, checkpoint for checkpoint.
TEST(RecordedGameTest, AWindowRecordingReplaysHeadless) {
    if (!std::getenv(kChildFlag)) {
        const std::string xvfb = qm::test::XvfbPrefix();
        ASSERT_FALSE(xvfb.empty()) << "xvfb-run is not installed (scripts/setup.sh installs it)";
        ASSERT_EQ(RunCommand("command -v xdotool").code, 0) << "xdotool is not installed (scripts/setup.sh installs it)";
        const auto r = RunCommand(std::string(kChildFlag) + "=1 " + xvfb + qm::test::Quote(qm::test::TestBinaryPath()) +
                                  " --gtest_filter=RecordedGameTest.AWindowRecordingReplaysHeadless");
        EXPECT_TRUE(r.exited) << r.output;
        EXPECT_EQ(r.code, 0) << r.output;
        // Googletest also exits with 0 when the filter matches no test, so the parent looks for
        // the line that counts one passed test. The filter text has to follow if this test is
        // renamed.
        EXPECT_NE(r.output.find("[  PASSED  ] 1 test"), std::string::npos) << r.output;
        return;
    }
    std::string folder = (fs::temp_directory_path() / "quillmere-recorded-game-XXXXXX").string();
    // mkdtemp replaces the X's inside the string itself, so paths into the folder are built after
    // this call.
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    qm::Files::SetDataFolder(fs::path(folder) / "data");
    const std::string path = folder + "/window.qmr";
    {
        qm::LogCapture quiet;
        qm::World world;
        std::string error;
        qm::WindowOptions window;
        window.vsync = false;
        auto frontEnd = qm::FrontEnd::Open(window, error);
        ASSERT_TRUE(frontEnd) << error;
        frontEnd->Attach(world);
        const std::string id = std::to_string(frontEnd->window().X11Id());
        // --sync waits until the window has the focus; without it the first keys could go
        // elsewhere.
        ASSERT_EQ(RunCommand("xdotool windowfocus --sync " + id).code, 0);
        // In the background, so the game's own loop sees the input arrive while it runs.
        RunCommand("( sleep 0.5; xdotool keydown d; sleep 1; xdotool keyup d; xdotool mousemove --window " + id +
                   " 270 700 mousedown 1; sleep 0.2; xdotool mousemove --window " + id +
                   " 200 520; sleep 1; xdotool mouseup 1 ) >/dev/null 2>&1 &");
        RecordingOptions options;
        options.path = path;
        options.hero = "SOULMASTER";
        options.seed = 21;
        options.maxFrames = 300;
        EXPECT_EQ(RunRecordedGame(*frontEnd, world, options), 0);
    }
    // The window and its world went out of scope with the block above, so the replay stands on the
    // file alone. The hero named here is the one the recording was made with.
    const ReplayReadResult loaded = SimReplay::Load(path, "SOULMASTER");
    ASSERT_TRUE(loaded.replay) << loaded.error;
    const Replay& replay = *loaded.replay;
    EXPECT_EQ(replay.driver, "window");
    EXPECT_GT(replay.frames, 60u);
    bool keyD = false, pointer = false;
    for (const ReplayFrame& f : replay.input)
        for (const qm::InputEvent& e : f.events) {
            keyD = keyD || (e.kind == qm::InputEventKind::KeyDown && e.Key() == "D");
            pointer = pointer || e.kind == qm::InputEventKind::PointerDown;
        }
    EXPECT_TRUE(keyD) << "the held key was recorded";
    EXPECT_TRUE(pointer) << "the touch was recorded";
    std::string message;
    {
        qm::LogCapture quiet;
        EXPECT_TRUE(SimReplay::Check(replay, message)) << message;
    }
    // rfind with position 0 can match at the front alone, so this checks how the message begins.
    EXPECT_EQ(message.rfind("replay matches (", 0), 0u) << message;
    qm::Files::SetDataFolder({});
    std::error_code ec;
    fs::remove_all(folder, ec);
}

}  // namespace
