/*
 * Runs the built quillmere program as a child process and checks its save commands by exit code,
 * by what lands on each output stream and by the bytes of the save file. Quillmere() turns
 * arguments and environment changes into one shell command, runs it beside the test's data folder
 * and hands back an Outcome. The two tests with a save put a known gold value in it and keep a
 * copy of its bytes, so a refused command can be shown to have left the file alone.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <random>
#include <string>

#include "data/DataTestSupport.h"
#include "data/SaveFile.h"

namespace qm {
namespace {
namespace fs = std::filesystem;

struct Outcome {
    int code = -1;
    std::string out, err;
};

// `quillmere <args>` with the environment changes in `env` (for `env`), streams kept apart.
class SaveCommandTest : public ::testing::Test {
protected:
    test::TempFolder data{"data"};
    fs::path file = data.path() / "Quillmere.db";
    // The program is found from the running test's own path: /b/tests/prog goes up to /b, then
    // down to /b/src/app/quillmere. Moving either one in the build tree makes SetUp skip every
    // test here.
    fs::path bin = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "src/app/quillmere";

    void SetUp() override {
        if (!fs::exists(bin)) GTEST_SKIP() << "the program is not built: " << bin;
    }
    Outcome Quillmere(const std::string& args, const std::string& env = "") {
        // The captured streams lie next to the data folder, not in it, so they never mix with the
        // files the program keeps there. The last test lists that parent folder and knows these
        // names.
        const fs::path out = data.path().parent_path() / "out", err = data.path().parent_path() / "err";
        // `env` options (-u) go first; the test's data folder unless the caller unsets it.
        const std::string dataDir =
            env.find("-u QUILLMERE_DATA_DIR") == std::string::npos ? "QUILLMERE_DATA_DIR='" + data.path().string() + "'" : "";
        // env stays unquoted so that it can hold several options and assignments. dataDir comes
        // after it and would win over a QUILLMERE_DATA_DIR assigned there.
        const std::string command = "cd '" + data.path().parent_path().string() + "' && env " + env + " " + dataDir +
                                    " '" + bin.string() + "' " + args + " >'" + out.string() + "' 2>'" + err.string() + "'";
        Outcome r;
        const int status = std::system(command.c_str());
        // std::system gives a wait status, not the exit code: an exit with 1 arrives as 256 on
        // Linux. A shell that was not started or did not end normally gives -1, which no test
        // expects.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = test::ReadFile(out);
        r.err = test::ReadFile(err);
        return r;
    }
    static constexpr const char* kHint =
        "save: the file is kept as it is; `quillmere save reset` starts over and keeps it as a backup\n";
};

TEST_F(SaveCommandTest, ANumberBeyond32BitsIsReportedBeforeAnyOutputWithTheResetHint) {
    ASSERT_EQ(Quillmere("save path").code, 0);
    // 4294967296 is 2^32, one more than the largest unsigned 32-bit number, so it fits neither a
    // signed nor an unsigned field.
    test::MakeDatabase(file, "UPDATE currency SET currency_gold = 4294967296");
    const std::string before = test::ReadFile(file);
    const Outcome r = Quillmere("save show");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "") << "no header before the error";
    EXPECT_EQ(r.err, "save: " + file.string() + ": table currency: column currency_gold holds a number beyond 32 bits\n" + kHint);
    EXPECT_EQ(test::ReadFile(file), before);
}

TEST_F(SaveCommandTest, ResetToARandomPackagedCopyIsRefusedAndTheSaveStillShows) {
    ASSERT_EQ(Quillmere("save path").code, 0);
    test::MakeDatabase(file, "UPDATE currency SET currency_gold = 4321");
    const std::string before = test::ReadFile(file);
    test::TempFolder generated;
    std::string noise(16384, '\0');
    // The fixed seed gives the same noise in every run. A SQLite file starts with a fixed header
    // text, which these bytes lack, hence the "not a database" in the expected message.
    std::mt19937 random(3);
    for (char& c : noise) c = static_cast<char>(random());
    test::WriteFile(generated.path() / "StreamingAssets" / "Quillmere.db", noise);

    const Outcome r = Quillmere("save reset", "QUILLMERE_GENERATED_DIR='" + generated.path().string() + "'");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "save: " + (generated.path() / "StreamingAssets" / "Quillmere.db").string() +
                         ": the packaged save database is unusable (cannot read the save database (file is not a "
                         "database)); the save was not reset\n");
    EXPECT_EQ(test::ReadFile(file), before);
    const Outcome show = Quillmere("save show");
    EXPECT_EQ(show.code, 0) << show.err;
    EXPECT_NE(show.out.find("currency_gold 4321"), std::string::npos) << show.out;
}

TEST_F(SaveCommandTest, NoUsableDataFolderIsARefusal) {
    // With the relative XDG_DATA_HOME no absolute folder is left to fall back on.
    const Outcome r = Quillmere("save path", "-u QUILLMERE_DATA_DIR -u HOME XDG_DATA_HOME=relative/share");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "save: Quillmere.db: no usable data folder: HOME is not set to an absolute path and neither is "
                     "XDG_DATA_HOME; set one of them (or QUILLMERE_DATA_DIR)\n");
    // The command runs in this folder, so a program that accepted the relative path would leave a
    // "relative" folder here.
    for (const auto& item : fs::directory_iterator(data.path().parent_path())) {
        const std::string name = item.path().filename().string();
        EXPECT_TRUE(name == "data" || name == "out" || name == "err") << "written in the current folder: " << name;
    }
}

}  // namespace
}  // namespace qm
