/*
 * Checks that the player's save survives trouble: damaged or missing databases, an unusable
 * packaged copy, a reset killed halfway, and data folders that cannot be used. Creating a
 * DBManager in a temporary data folder makes the working copy; a test then damages, removes or
 * replaces files and looks at the error from the next read, connection check, reset or start.
 * Saves are often compared byte for byte, since a partly written file could still look plausible.
 * Tests that spoil the packaged copy first redirect it to a temporary folder through an
 * environment variable.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <algorithm>
#include <string>
#include <vector>

#include "data/DBManager.h"
#include "data/DataTestSupport.h"
#include "data/SaveDatabaseError.h"
#include "data/SaveFile.h"
#include "data/SaveSchema.h"
#include "data/SqliteConnection.h"
#include "engine/core/Files.h"
#include "support/TestWorld.h"

namespace qm {
namespace {

// Also the base of PackagedCopyTest, whose SetUp and TearDown call these two. The data folder must
// be set before anything asks for the working copy.
class SaveFileTest : public test::WorldTest {
protected:
    test::TempFolder data;
    void SetUp() override { Files::SetDataFolder(data.path()); }
    void TearDown() override { Files::SetDataFolder({}); }
    std::filesystem::path File() const { return data.path() / "Quillmere.db"; }
    DBManager& Create() { return world.CreateObject("db").AddComponent<DBManager>(); }

    // The error a read of the working copy ends with; the file must come out of it unchanged.
    std::string ReadError(const std::string& contents) {
        // Written before the DBManager exists, so creation finds a working copy and does not
        // replace it with the packaged one.
        test::WriteFile(File(), contents);
        DBManager& db = Create();
        // Stays empty when the read does not throw, and the callers' checks on the text then fail.
        std::string message;
        try {
            db.DataBaseReadList("SELECT * FROM currency");
        } catch (const SaveDatabaseError& e) {
            message = e.what();
            EXPECT_EQ(e.file(), File());
        }
        EXPECT_EQ(test::ReadFile(File()), contents) << "the player's file must be kept as it was";
        return message;
    }
};

TEST_F(SaveFileTest, WorkingCopyPassesTheSqliteShellsIntegrityCheck) {
    ASSERT_TRUE(SaveFile::CopyPackagedIfMissing());
    EXPECT_FALSE(SaveFile::CopyPackagedIfMissing());  // never twice
    // Needs the sqlite3 shell on the path. Its error output is joined to the normal output, so a
    // failure shows up in the captured text.
    const std::string command = "sqlite3 -readonly '" + File().string() + "' 'PRAGMA integrity_check' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[256] = {};
    std::string out;
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    // The exit status is known only once the pipe is closed, so this comes after all output has
    // been read.
    EXPECT_EQ(::pclose(pipe), 0) << out;
    EXPECT_EQ(out, "ok\n");
}

TEST_F(SaveFileTest, FileThatIsNotADatabaseIsAClearErrorAndKept) {
    const std::string message = ReadError("these are the player's notes, not a database\n");
    EXPECT_EQ(message, File().string() + ": cannot read the save database (file is not a database)");
}

TEST_F(SaveFileTest, TruncatedDatabaseIsAClearErrorAndKept) {
    const std::string whole = test::ReadFile(SaveFile::PackagedCopy());
    // The first half still holds the SQLite header, so the file passes as a database and is
    // reported as malformed rather than as no database.
    const std::string message = ReadError(whole.substr(0, whole.size() / 2));
    EXPECT_NE(message.find(File().string() + ": "), std::string::npos) << message;
    EXPECT_NE(message.find("malformed"), std::string::npos) << message;
}

TEST_F(SaveFileTest, MissingTableOrNullIsAClearError) {
    // One file with several defects: shop has no row, currency lacks a column and holds a null,
    // and talent does not exist.
    test::MakeDatabase(File(), "CREATE TABLE shop (advertisement INTEGER);"
                               "CREATE TABLE currency (currency_gold INTEGER, currency_jewel INTEGER);"
                               "INSERT INTO currency VALUES (NULL, 1);");
    DBManager& db = Create();
    try {
        // The error text shows that the star is replaced by the column names the program expects.
        // A column missing from the file therefore fails the read instead of giving a shorter
        // list.
        db.DataBaseIntRead("SELECT * FROM talent");
        ADD_FAILURE() << "expected an error";
    } catch (const SaveDatabaseError& e) {
        EXPECT_EQ(std::string(e.what()), File().string() + ": SELECT tal_hp, tal_atk, tal_aspd, tal_gold, tal_key, "
                                                           "tal_finish, tal_skill FROM talent: no such table: talent");
    }
    try {
        // A null is an error and does not read as 0, which would look like a real balance.
        db.DataBaseIntRead("SELECT currency_gold FROM currency");
        ADD_FAILURE() << "expected an error";
    } catch (const SaveDatabaseError& e) {
        EXPECT_EQ(std::string(e.what()), File().string() + ": column currency.currency_gold is null where an integer is read");
    }
    EXPECT_THROW(db.DataBaseReadList("SELECT * FROM currency"), SaveDatabaseError);  // lacks currency_key

    // The connection check names what is wrong, one line per problem.
    log.Clear();
    db.DBConnectionCheck();
    // The file itself opens, so success is logged even though its contents have problems. The
    // errors come in addition to it.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Success : Connection DB"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, File().string() + ": table currency lacks column currency_key"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, File().string() + ": table talent is missing"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, File().string() + ": table shop holds 0 rows instead of one"));
}

TEST_F(SaveFileTest, MissingWorkingCopyFailsTheCheckAndEveryQuery) {
    DBManager& db = Create();
    // Removed after creation, because creation would have put the packaged copy back. Neither the
    // check nor a query does that.
    std::filesystem::remove(File());
    log.Clear();
    db.DBConnectionCheck();
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             File().string() + ": cannot open the save database (unable to open database file)"));
    EXPECT_THROW(db.DataBaseIntRead("SELECT currency_gold FROM currency"), SaveDatabaseError);
    EXPECT_FALSE(std::filesystem::exists(File())) << "a query must never create an empty save";
}

TEST_F(SaveFileTest, DataFolderThatCannotBeCreatedIsNamed) {
    // A plain file in the place of a parent folder makes creation fail whatever rights the user
    // running the test has.
    test::WriteFile(data.path() / "blocker", "a file where the folder should be");
    const auto folder = data.path() / "blocker" / "quillmere";
    Files::SetDataFolder(folder);
    // Creation does not throw here; the failure reaches the log with the folder's path.
    Create();
    EXPECT_TRUE(log.ContainsSubstring(folder.string() + ": cannot create the data folder"));
}

TEST_F(SaveFileTest, ResetKeepsABackupAndRestoresThePackagedCopy) {
    DBManager& db = Create();
    db.DataBaseIntReadUpdate("currency", "currency_gold", 777);
    const std::string before = test::ReadFile(File());
    // Stands for a journal left by the old database. It must move away with the backup, because
    // SQLite would look at it as the journal of the fresh copy.
    test::WriteFile(data.path() / "Quillmere.db-journal", "stale");

    const auto backup = SaveFile::Reset();
    ASSERT_FALSE(backup.empty());
    EXPECT_EQ(backup.parent_path(), data.path());
    EXPECT_EQ(test::ReadFile(backup), before);
    EXPECT_EQ(test::ReadFile(backup.string() + "-journal"), "stale");
    EXPECT_FALSE(std::filesystem::exists(data.path() / "Quillmere.db-journal"));
    EXPECT_EQ(test::ReadFile(File()), test::ReadFile(SaveFile::PackagedCopy()));
    // The DBManager made before the reset reads the new file: 1000, not the earlier 1777. It must
    // not hold on to the file that was moved away.
    EXPECT_EQ(db.DataBaseIntRead("SELECT currency_gold FROM currency"), 1000);
    // A second reset in the same second gets a backup of its own.
    EXPECT_NE(SaveFile::Reset(), backup);
}

// The files of the data folder whose name starts with "Quillmere.db.", sorted.
std::vector<std::string> Siblings(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    // The final dot in the prefix leaves out the working copy and its own journal. A backup's
    // journal does match.
    for (const auto& item : std::filesystem::directory_iterator(folder))
        if (item.path().filename().string().starts_with("Quillmere.db.")) names.push_back(item.path().filename());
    // Directory order is unspecified, and callers compare the result with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// A packaged copy of our own, in a generated folder of its own.
class PackagedCopyTest : public SaveFileTest {
protected:
    test::TempFolder generated;
    std::string realPackaged;
    void SetUp() override {
        SaveFileTest::SetUp();
        // Read before the variable below is set, because from then on the packaged path points
        // into the generated folder, which is still empty.
        realPackaged = test::ReadFile(SaveFile::PackagedCopy());
        ::setenv("QUILLMERE_GENERATED_DIR", generated.path().c_str(), 1);
        Packaged(realPackaged);
    }
    void TearDown() override {
        ::unsetenv("QUILLMERE_GENERATED_DIR");
        SaveFileTest::TearDown();
    }
    // The path is looked up at each call, so this may run only while the variable is set;
    // otherwise it would overwrite the real packaged copy.
    void Packaged(const std::string& bytes) { test::WriteFile(SaveFile::PackagedCopy(), bytes); }
    std::string PlayerSave() {
        DBManager& db = Create();
        // 1000 + 777 = 1777, which makes the save differ from the packaged copy, so a byte
        // comparison can tell the two apart.
        db.DataBaseIntReadUpdate("currency", "currency_gold", 777);
        return test::ReadFile(File());
    }
};

std::string RandomBytes(size_t n, unsigned seed) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

// One spoiled packaged copy: the name shown in the failure trace, the file's contents, and a piece
// of text the error must contain.
struct BadPackaged {
    const char* what;
    std::string bytes;
    const char* problem;
};

std::vector<BadPackaged> BadPackagedCopies(const std::string& good) {
    // SQLite opens an empty file as a database without tables, so that case is caught only by
    // looking for the tables, while random bytes already fail as a file format.
    return {{"random bytes", RandomBytes(8192, 1), "file is not a database"},
            {"empty file", "", "table currency is missing"},
            {"cut in half", good.substr(0, good.size() / 2), "malformed"},
            {"header only", good.substr(0, 100), ""}};
}

TEST_F(PackagedCopyTest, ResetToAnUnusablePackagedCopyIsRefusedAndTheSaveKept) {
    // Taken once and used for every round, so damage done by one refused reset would also show in
    // the rounds after it.
    const std::string save = PlayerSave();
    for (const BadPackaged& bad : BadPackagedCopies(realPackaged)) {
        SCOPED_TRACE(bad.what);
        Packaged(bad.bytes);
        try {
            SaveFile::Reset();
            ADD_FAILURE() << "the reset went through";
        } catch (const SaveDatabaseError& e) {
            const std::string message = e.what();
            // The message names the packaged file, not the player's, gives the reason in brackets
            // and ends with what became of the save.
            EXPECT_TRUE(message.starts_with(SaveFile::PackagedCopy().string() + ": the packaged save database is unusable ("))
                << message;
            EXPECT_NE(message.find(bad.problem), std::string::npos) << message;
            EXPECT_TRUE(message.ends_with("); the save was not reset")) << message;
        }
        EXPECT_EQ(test::ReadFile(File()), save);
        EXPECT_TRUE(Siblings(data.path()).empty()) << "no backup, no temporary";
    }
}

TEST_F(PackagedCopyTest, FirstRunWithAnUnusablePackagedCopyMakesNoWorkingCopyAndSaysWhy) {
    for (const BadPackaged& bad : BadPackagedCopies(realPackaged)) {
        SCOPED_TRACE(bad.what);
        Packaged(bad.bytes);
        // It throws here; a return of false would mean that a working copy already exists.
        EXPECT_THROW(SaveFile::CopyPackagedIfMissing(), SaveDatabaseError);
        EXPECT_FALSE(std::filesystem::exists(File()));
        EXPECT_TRUE(Siblings(data.path()).empty());
    }
    // The game's own start says why there is no save, rather than only that it cannot be opened.
    DBManager& db = Create();
    // The packaged copy is still the last bad one from the loop. Starting does not throw: the
    // reason is kept and can be asked for through SaveProblem.
    world.Step(0.02f);
    EXPECT_TRUE(db.SaveProblem().starts_with(SaveFile::PackagedCopy().string() + ": the packaged save database is unusable"))
        << db.SaveProblem();
    EXPECT_TRUE(db.SaveProblem().ends_with("; no working copy was made")) << db.SaveProblem();
    EXPECT_FALSE(std::filesystem::exists(File()));
}

// Killed at any moment of a reset, the save is the player's file or the packaged copy, whole;
// the next start removes the temporary copies the kill stranded.
TEST_F(PackagedCopyTest, KilledResetLeavesTheOldSaveOrTheNewOne) {
    const std::string save = PlayerSave();
    // Kills spread over three times what a whole reset takes here.
    const auto start = std::chrono::steady_clock::now();
    SaveFile::Reset();
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    // In microseconds: a reset that took 2000 gives a span of 6500. Kills then fall before, during
    // and after the child's reset, and the extra 500 keeps the span usable when a reset is very
    // quick.
    const unsigned span = static_cast<unsigned>(3 * took.count()) + 500;
    std::mt19937 random(15);
    int old = 0, fresh = 0;
    for (int kill = 0; kill < 60; ++kill) {
        // Puts the player's save back whole, since an earlier round may have ended with the
        // packaged copy.
        test::WriteFile(File(), save);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child must never return into the test runner, or it would run the remaining tests a
        // second time. It waits to be killed, and its direct exit skips the destructors, which
        // would delete the folders the parent is still using.
        if (child == 0) {
            try {
                SaveFile::Reset();
            } catch (...) {
            }
            ::pause();
            ::_exit(0);
        }
        ::usleep(std::uniform_int_distribution<unsigned>(0, span)(random));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // The child has been waited for, so it can no longer write while the file is read.
        const std::string now = test::ReadFile(File());
        ASSERT_TRUE(std::filesystem::exists(File())) << "kill " << kill << " left no working copy";
        // Both allowed results are compared in full, so a mixed or shortened file fails, and the
        // first such file ends the test.
        ASSERT_TRUE(now == save || now == realPackaged) << "kill " << kill << " left a file of " << now.size() << " bytes";
        (now == save ? old : fresh)++;
        SaveFile::CopyPackagedIfMissing();  // the next start
        // Backups from earlier rounds pile up and are allowed, as are journals. Any other name is
        // a temporary copy that was not cleared.
        for (const std::string& name : Siblings(data.path()))
            EXPECT_TRUE(name.ends_with(".bak") || name.ends_with("-journal")) << "stray file " << name;
    }
    std::printf("killed resets: %d left the old save, %d the new one\n", old, fresh);
    // Proves that some kills came after the new file was in place. Without it the test could pass
    // with no reset ever finishing.
    EXPECT_GT(fresh, 0);
}

TEST_F(PackagedCopyTest, ResetKeepsTheNewestBackupsOnly) {
    DBManager& db = Create();
    // Each reset brings gold back to 1000, so backup number n holds 1000 + n and can be recognised
    // by its contents.
    for (int reset = 1; reset <= SaveFile::kBackupsKept + 3; ++reset) {
        db.DataBaseIntReadUpdate("currency", "currency_gold", reset);  // 1000 + reset
        SaveFile::Reset();
    }
    std::vector<int> golds;
    for (const std::string& name : Siblings(data.path()))
        if (name.ends_with(".bak"))
            golds.push_back(std::atoi(test::QueryText(data.path() / name, "SELECT currency_gold FROM currency").c_str()));
    // Backups made within the same second may not sort by age through their names, so the gold
    // values are put in order instead.
    std::sort(golds.begin(), golds.end());
    // Eight resets make backups with 1001 to 1008. Five are kept, so 1001, 1002 and 1003 are gone.
    EXPECT_EQ(golds, (std::vector<int>{1004, 1005, 1006, 1007, 1008}));
}

TEST_F(SaveFileTest, StrayTemporaryCopiesAreRemovedAtTheNextStart) {
    // The working copy is there already, so the start below has nothing to copy and must clear the
    // strays anyway.
    ASSERT_TRUE(SaveFile::CopyPackagedIfMissing());
    // Both names end in a dot and six letters or digits, and both must go. The names below do not
    // fit that shape, "notes" having only five letters, and must stay.
    for (const char* name : {"Quillmere.db.Ab3xZ9", "Quillmere.db.000000"}) test::WriteFile(data.path() / name, "half a copy");
    for (const char* name : {"Quillmere.db.20261224-010000.bak", "Quillmere.db.notes", "Quillmere.db.Ab3xZ9.txt"})
        test::WriteFile(data.path() / name, "keep");
    Create();
    world.Step(0.02f);
    EXPECT_EQ(Siblings(data.path()), (std::vector<std::string>{"Quillmere.db.20261224-010000.bak", "Quillmere.db.Ab3xZ9.txt",
                                                                "Quillmere.db.notes"}));
}

TEST_F(SaveFileTest, NoUsableDataFolderIsRefusedAndNothingIsWritten) {
    // Clears the folder set by SetUp, so the data folder has to come from the environment.
    Files::SetDataFolder({});
    const char* names[] = {"QUILLMERE_DATA_DIR", "XDG_DATA_HOME", "HOME"};
    std::string old[3];
    for (int i = 0; i < 3; ++i) {
        // The value is copied before the variable is removed, because the pointer from getenv need
        // not stay valid after that.
        if (const char* v = std::getenv(names[i])) old[i] = v;
        ::unsetenv(names[i]);
    }
    ::setenv("XDG_DATA_HOME", "relative", 1);
    // The current folder moves into the empty test folder, so a file written under a relative path
    // would land there and be found by the last check.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(data.path());
    DBManager& db = Create();
    world.Step(0.02f);
    // Both the current folder and the variables belong to the whole process, so they are put back
    // before the checks.
    std::filesystem::current_path(cwd);
    for (int i = 0; i < 3; ++i) old[i].empty() ? ::unsetenv(names[i]) : ::setenv(names[i], old[i].c_str(), 1);
    EXPECT_EQ(db.SaveProblem(), "Quillmere.db: no usable data folder: HOME is not set to an absolute path and neither is "
                                "XDG_DATA_HOME; set one of them (or QUILLMERE_DATA_DIR)");
    EXPECT_TRUE(std::filesystem::is_empty(data.path())) << "nothing may land in the current folder";
}

TEST_F(SaveFileTest, NumberBeyond32BitsIsASchemaProblem) {
    ASSERT_TRUE(SaveFile::CopyPackagedIfMissing());
    // The existing copy is opened and altered here, not created. 4294967296 is 2 to the power of
    // 32 and does not fit, while -2147483648 is the lowest 32-bit value and does, so only gold is
    // reported.
    test::MakeDatabase(File(), "UPDATE currency SET currency_gold = 4294967296; UPDATE talent SET tal_hp = -2147483648;");
    SqliteConnection connection(File().string());
    // The problems come without the file's path, which appears in front of them in the connection
    // check's log lines.
    EXPECT_EQ(SaveSchema::Problems(connection),
              std::vector<std::string>{"table currency: column currency_gold holds a number beyond 32 bits"});
}

}  // namespace
}  // namespace qm
