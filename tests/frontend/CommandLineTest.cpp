#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ProcessRun.h"

// The programs as a new user meets them: exit codes, messages, --help. Here rather than in
// tests/app because the program runs as a process, found the way the window tests find it.
namespace qm {
namespace {

namespace fs = std::filesystem;

std::string BuildTree() { return fs::path(test::TestBinaryPath()).parent_path().parent_path().string(); }

// A folder of the test's own, and the command run inside it with no display. The save goes to a
// data folder of the test's own too: ctest runs these cases side by side, and two games starting
// at once on one save folder remove each other's temporary copy of the save (the game is not
// meant to run twice on one save), so one of them failed to open it.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        binary = test::QuillmereBinary();
        ASSERT_FALSE(binary.empty()) << "quillmere is not built next to this test";
        std::string pattern = ::testing::TempDir() + "cli-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        data = folder.string() + "-data";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
        fs::remove_all(data, ec);
    }
    test::ProcessResult Run(const std::string& program, const std::string& args) const {
        return test::RunCommand("cd " + test::Quote(folder.string()) + " && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                                "QUILLMERE_DATA_DIR=" + test::Quote(data.string()) + " " + test::Quote(program) + " " + args);
    }
    bool FolderEmpty() const { return fs::is_empty(folder); }

    std::string binary;
    fs::path folder, data;
};

TEST_F(CommandLineTest, UsageErrorsExitWithTwoAndSayWhatIsWrong) {
    const struct {
        const char* args;
        int code;
        const char* says;
    } table[] = {
        {"save bogus", 2, "save: unknown subcommand 'bogus' (choose path, show or reset)"},
        {"save", 2, "save: a subcommand is required: path, show or reset"},
        {"save show extra", 2, "not expected: extra"},
        {"--bogus", 2, "not expected: --bogus"},
        {"sim --seed x", 2, "Could not convert: --seed = x"},
        {"sim --time-limit 0", 2, "--time-limit"},
        {"sim --replay", 2, "--replay: 1 required"},
        {"sim --replay run.qmr --seed 3", 2, "excludes"},
        {"--hero FIREBAT", 2, "--hero requires --record"},
        {"screenshot --out x.png", 2, "--scene is required"},
        {"sim --replay absent.qmr", 1, "cannot read the replay 'absent.qmr'"},
        {"--help", 0, "QUILLMERE_GENERATED_DIR"},
        {"sim --help", 0, "--replay"},
        {"screenshot --help", 0, "needs no display"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.args);
        const test::ProcessResult r = Run(binary, row.args);
        EXPECT_TRUE(r.exited) << r.output;
        EXPECT_EQ(r.code, row.code) << r.output;
        EXPECT_NE(r.output.find(row.says), std::string::npos) << r.output;
        if (row.code == 2) {
            EXPECT_NE(r.output.find("Run with --help"), std::string::npos) << r.output;
        }
    }
    EXPECT_TRUE(FolderEmpty());
}

TEST_F(CommandLineTest, HelpNamesEveryEnvironmentVariableTheProgramReads) {
    const test::ProcessResult r = Run(binary, "--help");
    for (const char* name : {"QUILLMERE_CONTENT_DIR", "QUILLMERE_DATA_DIR", "QUILLMERE_GENERATED_DIR"})
        EXPECT_NE(r.output.find(name), std::string::npos) << name << "\n" << r.output;
}

TEST_F(CommandLineTest, WithoutADisplayTheHintNamesTheProgramAsItWasRun) {
    const test::ProcessResult r = Run(binary, "");
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("xvfb-run -a " + binary), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(binary + " sim --hero FIREBAT"), std::string::npos) << r.output;
}

TEST_F(CommandLineTest, ScreenshotRendersWithoutADisplay) {
    const test::ProcessResult r = Run(binary, "screenshot --scene 'SampleScene 1' --frames 2 --size 270x480 --out shot.png");
    ASSERT_EQ(r.code, 0) << r.output;
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load((folder / "shot.png").c_str(), &w, &h, &channels, 3);
    ASSERT_TRUE(pixels) << r.output;
    EXPECT_EQ(w, 270);
    EXPECT_EQ(h, 480);
    // Drawn, not a cleared buffer: the first row and the middle row differ somewhere.
    bool differs = false;
    for (int x = 0; x < w * 3 && !differs; ++x) differs = pixels[x] != pixels[(h / 2) * w * 3 + x];
    stbi_image_free(pixels);
    EXPECT_TRUE(differs);
}

// The window's libraries are loaded by the window commands alone, cairo by a plot alone
// (ProgramModule): a headless run starts without either, a screenshot loads SDL, a plot cairo and
// writes its picture. The loader's own list of what it opened says so.
TEST_F(CommandLineTest, OnlyTheRunsThatNeedThemLoadTheWindowAndPlotLibraries) {
    struct Loaded {
        bool window = false, plot = false;
    };
    const auto loads = [&](const std::string& args) {
        const test::ProcessResult r = Run("/usr/bin/env", "LD_DEBUG=files " + test::Quote(binary) + " " + args);
        EXPECT_TRUE(r.exited) << r.output;
        EXPECT_EQ(r.code, 0) << r.output;
        return Loaded{r.output.find("libSDL2") != std::string::npos, r.output.find("libcairo") != std::string::npos};
    };
    const Loaded help = loads("--help");
    EXPECT_FALSE(help.window || help.plot);
    const Loaded sim = loads("sim --hero FIREBAT --seed 1 --time-limit 1 --json");
    EXPECT_FALSE(sim.window || sim.plot);
    const Loaded shot = loads("screenshot --scene 'SampleScene 1' --frames 1 --size 32x32 --out shot.png");
    EXPECT_TRUE(shot.window);
    const Loaded plot = loads("sim --hero FIREBAT --runs 2 --time-limit 5 --plot waves.png");
    EXPECT_TRUE(plot.plot);
    EXPECT_FALSE(plot.window);
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load((folder / "waves.png").c_str(), &w, &h, &channels, 3);
    ASSERT_TRUE(pixels) << "the plot was drawn";
    stbi_image_free(pixels);
    EXPECT_GT(w, 100);
}

TEST_F(CommandLineTest, EveryToolAnswersHelpWithItsUsageAndWritesNothing) {
    const struct {
        const char* tool;
        const char* usage;
    } tools[] = {
        {"tools/clipsynth/clipsynth", "usage: clipsynth OUTPUT_DIR"},
        {"tools/packdb/packdb", "usage: packdb OUT.db SCHEMA.sql"},
    };
    for (const auto& t : tools) {
        SCOPED_TRACE(t.tool);
        const std::string program = BuildTree() + "/" + t.tool;
        ASSERT_TRUE(fs::exists(program));
        for (const char* help : {"--help", "-h"}) {
            const test::ProcessResult r = Run(program, help);
            EXPECT_EQ(r.code, 0) << r.output;
            EXPECT_NE(r.output.find(t.usage), std::string::npos) << r.output;
        }
        const test::ProcessResult wrong = Run(program, "--out x");
        EXPECT_EQ(wrong.code, 2) << wrong.output;
        EXPECT_NE(wrong.output.find("unknown option --out"), std::string::npos) << wrong.output;
        EXPECT_TRUE(FolderEmpty()) << "nothing named after an option was made";
    }
}

}  // namespace
}  // namespace qm
