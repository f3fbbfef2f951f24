/*
 * Checks the folder and text-loading functions of Files and the level matching of LogCapture. Each
 * FilesTest case builds a small content tree under the temp folder, points Files at it, and undoes
 * both afterwards. Files keeps its folders in process-wide state, as does the environment, so the
 * fixture and ScopedEnv must put things back or one test would steer the next.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace qm {
namespace {
namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
protected:
    // The process id in the name keeps test processes running at the same time out of each other's
    // folders.
    fs::path root = fs::temp_directory_path() / ("qm-files-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::create_directories(root / "Resources" / "LocalSpec");
        // Binary mode keeps "\r\n" and "\n" as written on every platform. The temporary stream
        // closes at the end of the statement, so the file is complete before a test loads it.
        std::ofstream(root / "Resources" / "LocalSpec" / "HeroSpec.csv", std::ios::binary) << "Index,Name\r\n1,몬스터\n";
        Files::SetContentFolder(root);
    }
    void TearDown() override {
        // Empty paths clear the overrides. This comes before the folder is deleted, so Files is
        // not left pointing at it.
        Files::SetContentFolder({});
        Files::SetDataFolder({});
        fs::remove_all(root);
    }
};

TEST_F(FilesTest, TextResourcesLoadByPathWithoutExtensionByteForByte) {
    const auto text = Files::LoadTextResource("LocalSpec/HeroSpec");
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "Index,Name\r\n1,몬스터\n");
    EXPECT_FALSE(Files::LoadTextResource("LocalSpec/Missing").has_value());
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied because setenv may invalidate the pointer getenv returned; had_
        // tells an unset variable from an empty one.
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { had_ ? ::setenv(name_, old_.c_str(), 1) : ::unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST_F(FilesTest, DataFolderComesFromTheOverrideThenTheEnvironment) {
    Files::SetDataFolder(root / "data");
    EXPECT_EQ(Files::DataFolder(), root / "data");
    Files::SetDataFolder({});
    {
        ScopedEnv env("QUILLMERE_DATA_DIR", (root / "env").c_str());
        EXPECT_EQ(Files::DataFolder(), root / "env");
    }
    ScopedEnv noOverride("QUILLMERE_DATA_DIR", nullptr);
    ScopedEnv xdg("XDG_DATA_HOME", (root / "xdg").c_str());
    EXPECT_EQ(Files::DataFolder(), root / "xdg" / "quillmere");
}

// A relative XDG_DATA_HOME is ignored; with no absolute HOME either there is no data folder at
// all, rather than one in whatever folder the game was started from.
TEST_F(FilesTest, RelativeXdgIsIgnoredAndNoHomeGivesNoDataFolder) {
    ScopedEnv noOverride("QUILLMERE_DATA_DIR", nullptr);
    ScopedEnv xdg("XDG_DATA_HOME", "relative/share");
    {
        ScopedEnv home("HOME", (root / "home").c_str());
        EXPECT_EQ(Files::DataFolder(), root / "home" / ".local" / "share" / "quillmere");
    }
    // Unset, empty and relative are three different ways of having no absolute home.
    for (const char* home : {static_cast<const char*>(nullptr), "", "relative-home"}) {
        ScopedEnv noHome("HOME", home);
        EXPECT_TRUE(Files::DataFolder().empty()) << (home ? home : "(unset)") << " -> " << Files::DataFolder();
    }
}

TEST(LogTest, CapturesExactUtf8LinesByLevel) {
    LogCapture capture;
    Log::Error("플레이어 로컬스펙 로드 실패.");
    Log::Info("Success : Connection DB");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "플레이어 로컬스펙 로드 실패."));
    EXPECT_FALSE(capture.Contains(LogLevel::Info, "플레이어 로컬스펙 로드 실패."));
    EXPECT_EQ(capture.Count(LogLevel::Info), 1);
}

}  // namespace
}  // namespace qm
