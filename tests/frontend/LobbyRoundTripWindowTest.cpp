#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ProcessRun.h"
#include "app/SceneStart.h"
#include "battle/MNUi.h"
#include "engine/camera/Screen.h"
#include "engine/core/Files.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/TestWorld.h"

extern char** environ;

namespace qm {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The whole game in its own window under Xvfb, played only as a player plays it: the start scene
// opens the lobby, START (an xdotool click) plays the battle, the options panel's LEAVE BATTLE
// goes back to the lobby, and START plays the battle again. The clicks land where the scenes'
// layout puts the buttons in a window of that size. Progress is read from the game's log: the
// background load's report line and the first wave's line. Leaving a battle pays nothing, so the
// save must come out exactly as the packaged one.
constexpr const char* kChildFlag = "QM_LOBBY_ROUND_TRIP_CHILD";
constexpr const char* kLoaded = "Scene 'SampleScene 1' loaded in the background";
constexpr const char* kFirstWave = "monsterCnt : ";
constexpr const char* kSaveOpen = "Success : Connection DB";  // the start scene's managers are up
// Generous: CI runs this on two cores with software GL, where a frame may take 100 ms and more.
constexpr std::chrono::seconds kStartClickWait{15};
constexpr std::chrono::seconds kWaveWait{90};

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// `quillmere save show` on the save in `dataHome`, without its first line (the file's path).
std::string SaveShown(const fs::path& dataHome) {
    const test::ProcessResult r =
        test::RunCommand("env -u QUILLMERE_DATA_DIR XDG_DATA_HOME=" + test::Quote(dataHome.string()) + " " +
                         test::Quote(test::QuillmereBinary()) + " save show");
    EXPECT_EQ(r.code, 0) << r.output;
    const size_t firstLine = r.output.find('\n');
    return firstLine == std::string::npos ? r.output : r.output.substr(firstLine + 1);
}

class LobbyRoundTripWindowTest : public test::WorldTest {
protected:
    void TearDown() override {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        Files::SetDataFolder({});
        std::error_code ec;
        if (!scratch.empty()) fs::remove_all(scratch, ec);
        WorldTest::TearDown();
    }

    // The program with its log in `logFile` and its save under XDG_DATA_HOME=`dataHome`.
    void Launch() {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "QUILLMERE_DATA_DIR=", 19) != 0 &&
                std::strncmp(*e, "XDG_DATA_HOME=", 14) != 0)
                env.emplace_back(*e);
        env.push_back("XDG_DATA_HOME=" + dataHome.string());
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = test::QuillmereBinary();
        char* argv[] = {program.data(), nullptr};
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        const int failed = posix_spawn(&pid, program.c_str(), &files, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&files);
        ASSERT_EQ(failed, 0) << "cannot start " << program;
    }
    bool Running() {
        if (pid <= 0) return false;
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) != pid) return true;
        pid = -1;
        ADD_FAILURE() << "the game ended by itself (status " << status << "):\n" << ReadAll(logFile);
        return false;
    }
    // Waits until the log holds `part` at least `count` times.
    bool WaitForLog(const std::string& part, int count, std::chrono::seconds limit) {
        const Clock::time_point end = Clock::now() + limit;
        while (Clock::now() < end) {
            if (Occurrences(ReadAll(logFile), part) >= count) return true;
            if (!Running()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    void FindWindow() {
        const test::ProcessResult r =
            test::RunCommand("timeout 60 xdotool search --sync --onlyvisible --name '^Quillmere$'");
        ASSERT_EQ(r.code, 0) << "no game window appeared:\n" << r.output << ReadAll(logFile);
        windowId = r.output.substr(0, r.output.find('\n'));
        ASSERT_EQ(Xdotool("windowfocus --sync " + windowId), 0);
        const test::ProcessResult geometry =
            test::RunCommand("xdotool getwindowgeometry --shell " + windowId);
        ASSERT_EQ(geometry.code, 0) << geometry.output;
        std::istringstream lines(geometry.output);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("WIDTH=", 0) == 0) width = std::stoi(line.substr(6));
            if (line.rfind("HEIGHT=", 0) == 0) height = std::stoi(line.substr(7));
        }
        ASSERT_GT(width, 0);
        ASSERT_GT(height, 0);
    }
    // Where the buttons are in a window of this size: the scenes laid out headless, here.
    void MeasureButtons() {
        Files::SetDataFolder(scratch / "layout");  // a save of its own, apart from the game's
        Screen::SetSize(width, height);
        ASSERT_TRUE(StartScene(world, "Lobby"));
        world.RunFrames(2);
        start = Centre("BtnStart");
        ASSERT_TRUE(StartScene(world, "SampleScene 1"));
        world.RunFrames(2);
        options = Centre("BtnOption");
        ASSERT_TRUE(MNUi::Instance());
        MNUi::Instance()->ViewOption();
        world.RunFrames(2);
        leave = Centre("BtnLobby");
    }
    Vec2 Centre(const char* name) {
        GameObject* object = world.FindObject(name);
        EXPECT_TRUE(object && object->activeInHierarchy()) << name;
        if (!object) return {};
        return world.GetSystem<UiSystem>().CanvasToWindow(
            object->GetComponent<RectTransform>()->rect().Center());
    }
    // Where the run's time goes, for whoever reads a slow or failed run's output.
    void Note(const char* what) const {
        std::printf("[%5.1f s] %s\n", std::chrono::duration<double>(Clock::now() - began).count(), what);
    }
    static int Xdotool(const std::string& args) { return test::RunCommand("xdotool " + args).code; }
    void Click(Vec2 p) {
        ASSERT_EQ(Xdotool("mousemove --window " + windowId + " " + std::to_string(static_cast<int>(p.x)) +
                          " " + std::to_string(static_cast<int>(p.y)) + " click 1"),
                  0);
    }
    // START until the battle's load reports for the `loads`-th time. The first click may come
    // before the lobby is up (nothing logs its arrival), so it is repeated after a long wait; a
    // click during the fade or the load is ignored by the lobby.
    bool StartBattle(int loads) {
        for (int attempt = 1; attempt <= 4; ++attempt) {
            Click(start);
            if (WaitForLog(kLoaded, loads, kStartClickWait)) {
                Note(("battle " + std::to_string(loads) + " loaded, START clicks: " + std::to_string(attempt))
                         .c_str());
                return true;
            }
            if (pid <= 0) return false;
        }
        return false;
    }

    Clock::time_point began = Clock::now();
    fs::path scratch, dataHome, logFile;
    pid_t pid = -1;
    std::string windowId;
    int width = 0, height = 0;
    Vec2 start{}, options{}, leave{};
};

TEST_F(LobbyRoundTripWindowTest, StartLobbyBattleAndBackThroughTheRealWindow) {
    if (!std::getenv(kChildFlag)) {
        const std::string xvfb = test::XvfbPrefix();
        if (xvfb.empty())
            GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs xvfb, xauth and xdotool)";
        if (test::RunCommand("command -v xdotool").code != 0) GTEST_SKIP() << "xdotool is not installed";
        ASSERT_FALSE(test::QuillmereBinary().empty()) << "the quillmere program is not built";
        const test::ProcessResult r = test::RunCommand(
            std::string(kChildFlag) + "=1 " + xvfb + test::Quote(test::TestBinaryPath()) +
            " --gtest_filter=LobbyRoundTripWindowTest.StartLobbyBattleAndBackThroughTheRealWindow");
        EXPECT_TRUE(r.exited) << "the window test crashed:\n" << r.output;
        EXPECT_EQ(r.code, 0) << r.output;
        EXPECT_NE(r.output.find("[  PASSED  ] 1 test"), std::string::npos) << r.output;
        // The window's own figures of the loads, for a person reading the test's output.
        std::istringstream lines(r.output);
        for (std::string line; std::getline(lines, line);)
            if (line.find(kLoaded) != std::string::npos || line.find(" s] ") != std::string::npos)
                std::printf("%s\n", line.c_str());
        return;
    }
    std::string pattern = (fs::temp_directory_path() / "qm-roundtrip-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    scratch = pattern;
    dataHome = scratch / "data";
    logFile = scratch / "game.log";
    fs::create_directories(dataHome);
    ASSERT_FALSE(test::QuillmereBinary().empty());

    Launch();
    FindWindow();
    Note("window up");
    MeasureButtons();
    Note("buttons measured");
    ASSERT_TRUE(WaitForLog(kSaveOpen, 1, kWaveWait)) << "the start scene never came:\n" << ReadAll(logFile);
    // The lobby follows two frames later (the sign-in answers on the next frame); nothing logs it.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(StartBattle(1)) << "START did not load the battle:\n" << ReadAll(logFile);
    ASSERT_TRUE(WaitForLog(kFirstWave, 1, kWaveWait)) << "the battle's first wave never came:\n"
                                                      << ReadAll(logFile);
    Note("first wave");
    Click(options);
    // Nothing logs the options panel opening: it shows on the next frame; two seconds cover slow frames.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    Click(leave);
    // The lobby comes back at the end of that frame; nothing logs it, and a slow build (sanitizers)
    // takes a while to put the battle away: START waits two seconds rather than being repeated.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    ASSERT_TRUE(StartBattle(2)) << "no lobby to start the battle from after leaving it:\n"
                                << ReadAll(logFile);

    // Closing the window ends the game normally (SDL turns the signal into a quit).
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    int status = 0;
    bool ended = false;
    for (const Clock::time_point end = Clock::now() + std::chrono::seconds(30);
         !ended && Clock::now() < end;) {
        ended = ::waitpid(pid, &status, WNOHANG) == pid;
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(ended) << "the game did not end on a close:\n" << ReadAll(logFile);
    pid = -1;
    ASSERT_TRUE(WIFEXITED(status)) << "the game crashed on a close:\n" << ReadAll(logFile);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string log = ReadAll(logFile);
    EXPECT_EQ(Occurrences(log, "[error]"), 0) << log;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (line.find(kLoaded) != std::string::npos) std::printf("%s\n", line.c_str());

    EXPECT_TRUE(fs::exists(dataHome / "quillmere" / "Quillmere.db")) << "the save lives under XDG_DATA_HOME";
    const fs::path packaged = scratch / "packaged";
    fs::create_directories(packaged);
    EXPECT_EQ(SaveShown(dataHome), SaveShown(packaged))
        << "leaving the battle paid nothing and changed nothing";
}

}  // namespace
}  // namespace qm
