#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "data/DBManager.h"
#include "data/DataTestSupport.h"
#include "data/SaveDatabaseError.h"
#include "data/SaveFile.h"
#include "engine/core/Files.h"
#include "support/TestWorld.h"

namespace qm {
namespace {

class SaveFileTest : public test::WorldTest {
protected:
    test::TempFolder data;
    void SetUp() override { Files::SetDataFolder(data.path()); }
    void TearDown() override { Files::SetDataFolder({}); }
    std::filesystem::path File() const { return data.path() / "Quillmere.db"; }
    DBManager& Create() { return world.CreateObject("db").AddComponent<DBManager>(); }

    // The error a read of the working copy ends with; the file must come out of it unchanged.
    std::string ReadError(const std::string& contents) {
        test::WriteFile(File(), contents);
        DBManager& db = Create();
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
    const std::string command = "sqlite3 -readonly '" + File().string() + "' 'PRAGMA integrity_check' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[256] = {};
    std::string out;
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    EXPECT_EQ(::pclose(pipe), 0) << out;
    EXPECT_EQ(out, "ok\n");
}

TEST_F(SaveFileTest, FileThatIsNotADatabaseIsAClearErrorAndKept) {
    const std::string message = ReadError("these are the player's notes, not a database\n");
    EXPECT_EQ(message, File().string() + ": cannot read the save database (file is not a database)");
}

TEST_F(SaveFileTest, TruncatedDatabaseIsAClearErrorAndKept) {
    const std::string whole = test::ReadFile(SaveFile::PackagedCopy());
    const std::string message = ReadError(whole.substr(0, whole.size() / 2));
    EXPECT_NE(message.find(File().string() + ": "), std::string::npos) << message;
    EXPECT_NE(message.find("malformed"), std::string::npos) << message;
}

TEST_F(SaveFileTest, MissingTableOrNullIsAClearError) {
    test::MakeDatabase(File(), "CREATE TABLE shop (advertisement INTEGER);"
                               "CREATE TABLE currency (currency_gold INTEGER, currency_jewel INTEGER);"
                               "INSERT INTO currency VALUES (NULL, 1);");
    DBManager& db = Create();
    try {
        db.DataBaseIntRead("SELECT * FROM talent");
        ADD_FAILURE() << "expected an error";
    } catch (const SaveDatabaseError& e) {
        EXPECT_EQ(std::string(e.what()), File().string() + ": SELECT tal_hp, tal_atk, tal_aspd, tal_gold, tal_key, "
                                                           "tal_finish, tal_skill FROM talent: no such table: talent");
    }
    try {
        db.DataBaseIntRead("SELECT currency_gold FROM currency");
        ADD_FAILURE() << "expected an error";
    } catch (const SaveDatabaseError& e) {
        EXPECT_EQ(std::string(e.what()), File().string() + ": column currency.currency_gold is null where an integer is read");
    }
    EXPECT_THROW(db.DataBaseReadList("SELECT * FROM currency"), SaveDatabaseError);  // lacks currency_key

    // The connection check names what is wrong, one line per problem.
    log.Clear();
    db.DBConnectionCheck();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Success : Connection DB"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, File().string() + ": table currency lacks column currency_key"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, File().string() + ": table talent is missing"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, File().string() + ": table shop holds 0 rows instead of one"));
}

TEST_F(SaveFileTest, MissingWorkingCopyFailsTheCheckAndEveryQuery) {
    DBManager& db = Create();
    std::filesystem::remove(File());
    log.Clear();
    db.DBConnectionCheck();
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             File().string() + ": cannot open the save database (unable to open database file)"));
    EXPECT_THROW(db.DataBaseIntRead("SELECT currency_gold FROM currency"), SaveDatabaseError);
    EXPECT_FALSE(std::filesystem::exists(File())) << "a query must never create an empty save";
}

TEST_F(SaveFileTest, DataFolderThatCannotBeCreatedIsNamed) {
    test::WriteFile(data.path() / "blocker", "a file where the folder should be");
    const auto folder = data.path() / "blocker" / "quillmere";
    Files::SetDataFolder(folder);
    Create();
    EXPECT_TRUE(log.ContainsSubstring(folder.string() + ": cannot create the data folder"));
}

TEST_F(SaveFileTest, ResetKeepsABackupAndRestoresThePackagedCopy) {
    DBManager& db = Create();
    db.DataBaseIntReadUpdate("currency", "currency_gold", 777);
    const std::string before = test::ReadFile(File());
    test::WriteFile(data.path() / "Quillmere.db-journal", "stale");

    const auto backup = SaveFile::Reset();
    ASSERT_FALSE(backup.empty());
    EXPECT_EQ(backup.parent_path(), data.path());
    EXPECT_EQ(test::ReadFile(backup), before);
    EXPECT_EQ(test::ReadFile(backup.string() + "-journal"), "stale");
    EXPECT_FALSE(std::filesystem::exists(data.path() / "Quillmere.db-journal"));
    EXPECT_EQ(test::ReadFile(File()), test::ReadFile(SaveFile::PackagedCopy()));
    EXPECT_EQ(db.DataBaseIntRead("SELECT currency_gold FROM currency"), 1000);
    // A second reset in the same second gets a backup of its own.
    EXPECT_NE(SaveFile::Reset(), backup);
}

}  // namespace
}  // namespace qm
