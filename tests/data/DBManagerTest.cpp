/*
 * Runs DBManager against real SQLite files in a temporary data folder and checks its reads, its
 * read-add-write updates, its refusal of statements and its transactions. The data folder must be
 * set before a DBManager is created, because creation puts the packaged copy there when no working
 * copy exists. A test either starts from that packaged copy or writes a database of its own first.
 * Results are read back through DBManager, through a separate read-only connection that sees only
 * committed data, or both.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "data/DBManager.h"
#include "data/DataTestSupport.h"
#include "data/SaveDatabaseError.h"
#include "data/SaveFile.h"
#include "data/SaveTransaction.h"
#include "engine/core/Files.h"
#include "support/TestWorld.h"

namespace qm {
namespace {

// The data folder set here is shared by the whole process, so TearDown clears it again and the
// next test does not inherit a folder that is about to be deleted.
class DBManagerTest : public test::WorldTest {
protected:
    test::TempFolder data;
    void SetUp() override { Files::SetDataFolder(data.path()); }
    void TearDown() override { Files::SetDataFolder({}); }

    DBManager& Create() { return world.CreateObject("db").AddComponent<DBManager>(); }
    std::filesystem::path File() const { return data.path() / "Quillmere.db"; }
    // A working copy of our own, made before DBManager so the first-run copy leaves it alone.
    DBManager& CreateWith(const std::string& sql) {
        test::MakeDatabase(File(), sql);
        return Create();
    }
    // Reads through a connection of its own, so it sees what is in the file and not what DBManager
    // believes. A failed query also gives an empty text, so compare with a real value such as "0".
    std::string Value(const std::string& sql) const { return test::QueryText(File(), sql); }
};

TEST_F(DBManagerTest, FirstLaunchCopiesThePackagedDatabaseAndTheNextKeepsChanges) {
    ASSERT_FALSE(std::filesystem::exists(File()));
    DBManager& db = Create();
    // The static pointer is already set when creation returns; no world step is needed.
    EXPECT_EQ(DBManager::main.Get(), &db);
    ASSERT_TRUE(std::filesystem::exists(File()));
    // Compared byte for byte, so this has to come before the first update changes the file.
    EXPECT_EQ(test::ReadFile(File()), test::ReadFile(SaveFile::PackagedCopy()));
    // Nothing but the working copy is left in the folder: the temporary file became it.
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(data.path())) ++files;
    EXPECT_EQ(files, 1);

    // The number is added, not stored: the packaged 1000 becomes 1234.
    db.DataBaseIntReadUpdate("currency", "currency_gold", 234);
    const int32_t gold = db.DataBaseIntRead("SELECT currency_gold FROM currency");
    {
        // The next run: a new world and a new DBManager.
        World next;
        // The working copy exists by now, so this second creation must leave it alone. Copying
        // again would bring gold back to 1000.
        DBManager& again = next.CreateObject("db").AddComponent<DBManager>();
        EXPECT_EQ(again.DataBaseIntRead(SaveQuery::Select("currency", "currency_gold")), gold);
    }
    EXPECT_EQ(std::stoi(Value("SELECT currency_gold FROM currency")), gold);
}

TEST_F(DBManagerTest, ConnectionTextAndCheck) {
    Create();
    EXPECT_EQ(DBManager::GetDBFilePath(), "URI=file:" + data.path().string() + "/Quillmere.db");
    world.Step(0.1f);  // OnStart
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Success : Connection DB"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(DBManagerTest, PackagedStartingValues) {
    DBManager& db = Create();
    // The row comes back as a flat list in column order: gold 1000, jewel 0, key 5. Other tests
    // here count on these starting numbers.
    EXPECT_EQ(db.DataBaseReadList("SELECT * FROM currency"), (std::vector<int32_t>{1000, 0, 5}));
    EXPECT_EQ(db.DataBaseReadList("SELECT * FROM character"), (std::vector<int32_t>{0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(db.DataBaseStringRead("SELECT * FROM character_select"), "character_3");
    EXPECT_EQ(db.DataBaseReadList("SELECT * FROM talent"), std::vector<int32_t>(7, 0));
}

// Both tables start without rows, and each test inserts what it needs. All three currency columns
// are required, since a read of every column fails when one is absent.
const char* kCurrency = "CREATE TABLE currency (currency_gold INTEGER, currency_jewel INTEGER, currency_key INTEGER);";
const char* kSelect = "CREATE TABLE character_select (current_character TEXT);";

TEST_F(DBManagerTest, QueriesOnAnEmptyResult) {
    DBManager& db = CreateWith(std::string(kCurrency) + kSelect);
    // An empty result is not an error: an integer read gives 0, a text read an empty text and a
    // list read an empty list.
    EXPECT_EQ(db.DataBaseIntRead("SELECT currency_gold FROM currency"), 0);
    EXPECT_EQ(db.DataBaseStringRead("SELECT current_character FROM character_select"), "");
    EXPECT_TRUE(db.DataBaseReadList("SELECT * FROM currency").empty());
    db.DataBaseIntReadUpdate("currency", "currency_gold", 50);  // no row: nothing written
    EXPECT_EQ(Value("SELECT count(*) FROM currency"), "0");
}

TEST_F(DBManagerTest, QueriesOnOneRow) {
    DBManager& db = CreateWith(std::string(kCurrency) + kSelect +
                               "INSERT INTO currency VALUES (10, 20, 30);"
                               "INSERT INTO character_select VALUES ('character_5');");
    EXPECT_EQ(db.DataBaseIntRead("SELECT currency_jewel FROM currency"), 20);
    EXPECT_EQ(db.DataBaseStringRead("SELECT * FROM character_select"), "character_5");
    EXPECT_EQ(db.DataBaseReadList("SELECT * FROM currency"), (std::vector<int32_t>{10, 20, 30}));
    db.DataBaseQuery("UPDATE character_select SET current_character = 'character_2'");
    EXPECT_EQ(Value("SELECT current_character FROM character_select"), "character_2");
}

TEST_F(DBManagerTest, QueriesOnSeveralRows) {
    DBManager& db = CreateWith(std::string(kCurrency) + kSelect +
                               "INSERT INTO currency VALUES (1, 2, 3), (4, 5, 6), (7, 8, 9);"
                               "INSERT INTO character_select VALUES ('character_1'), ('character_4');");
    EXPECT_EQ(db.DataBaseIntRead("SELECT currency_key FROM currency"), 9);  // first column of the last row
    // The last row is 7, 8, 9 and its first column is 7.
    EXPECT_EQ(db.DataBaseIntRead("SELECT * FROM currency"), 7);
    EXPECT_EQ(db.DataBaseStringRead("SELECT current_character FROM character_select"), "character_4");
    EXPECT_EQ(db.DataBaseReadList("SELECT * FROM currency"), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // The last jewel value is 8, so 8 + 10 = 18 lands in all three rows, and the earlier 2 and 5
    // are lost.
    db.DataBaseIntReadUpdate("currency", "currency_jewel", 10);  // last value + 10 into every row
    EXPECT_EQ(db.DataBaseReadList("SELECT currency_jewel FROM currency"), (std::vector<int32_t>{18, 18, 18}));
}

TEST_F(DBManagerTest, ReadAddWriteStoresANegativeSum) {
    DBManager& db = CreateWith(std::string(kCurrency) + "INSERT INTO currency VALUES (100, 0, 0);");
    // 100 - 600 = -500 is stored as it is. The update does not stop at zero, so a caller that must
    // not overspend has to check first.
    db.DataBaseIntReadUpdate("currency", "currency_gold", -600);
    EXPECT_EQ(db.DataBaseIntRead("SELECT currency_gold FROM currency"), -500);
}

TEST_F(DBManagerTest, ReadAddWriteBeyond32BitsIsAnErrorAndWritesNothing) {
    // Only 47 below the largest 32-bit value, 2147483647, so adding 100 gives 2147483700, which
    // does not fit.
    DBManager& db = CreateWith(std::string(kCurrency) + "INSERT INTO currency VALUES (2147483600, 0, 0);");
    EXPECT_THROW(db.DataBaseIntReadUpdate("currency", "currency_gold", 100), SaveDatabaseError);
    EXPECT_EQ(Value("SELECT currency_gold FROM currency"), "2147483600");
}

TEST_F(DBManagerTest, RefusedStatementsAreLoggedAndNeverSent) {
    DBManager& db = Create();
    // Drops what creation logged, so the count of five below covers just the five refused calls.
    log.Clear();
    // A refused read does not throw. It logs an error and returns the same value as an empty
    // result.
    EXPECT_EQ(db.DataBaseIntRead("SELECT secret FROM currency"), 0);
    EXPECT_TRUE(db.DataBaseReadList("SELECT * FROM sqlite_master").empty());
    // The text is refused as a whole: the valid first statement is not run either, which is why
    // gold is still 1000 below.
    db.DataBaseQuery("UPDATE currency SET currency_gold = 5; DROP TABLE shop");
    db.DataBaseIntReadUpdate("users", "money", 5);
    // The table and column exist, but the column holds text, and adding a number to it is refused
    // too.
    db.DataBaseIntReadUpdate("character_select", "current_character", 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 5);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "DBManager: statement refused, not sent: unknown table 'users'"));
    EXPECT_EQ(Value("SELECT currency_gold FROM currency"), "1000");
    EXPECT_EQ(Value("SELECT count(*) FROM shop"), "1");
}

TEST_F(DBManagerTest, HeroColumnNameGoesInAsABoundValue) {
    DBManager& db = Create();
    // Pasted into SQL text, the quote would end the literal and the rest would run as a statement.
    // As a bound value it is stored and read back character for character.
    const std::string hostile = "character_2'; DROP TABLE shop; --";
    db.DataBaseQuery(SaveQuery::Set("character_select", "current_character", hostile));
    EXPECT_EQ(db.DataBaseStringRead("SELECT current_character FROM character_select"), hostile);
    EXPECT_EQ(Value("SELECT count(*) FROM shop"), "1");
}

TEST_F(DBManagerTest, TransactionGroupsOnePlayerAction) {
    DBManager& db = Create();
    {
        SaveTransaction action(db);
        db.DataBaseIntReadUpdate("character_piece", "character_3", 5);
        db.DataBaseIntReadUpdate("character", "character_3", 1);
        // Another connection does not see the action until it is committed.
        EXPECT_EQ(Value("SELECT character_3 FROM character"), "1");
        db.DataBaseIntReadUpdate("currency", "currency_gold", -1000);
        // Until this call the other connection still reads the old values; afterwards all three
        // updates show together.
        action.Commit();
    }
    EXPECT_EQ(Value("SELECT character_3 FROM character"), "2");
    EXPECT_EQ(Value("SELECT character_3 FROM character_piece"), "5");
    EXPECT_EQ(Value("SELECT currency_gold FROM currency"), "0");
}

TEST_F(DBManagerTest, ErrorInsideATransactionKeepsNothingOfTheAction) {
    DBManager& db = CreateWith(std::string(kCurrency) + "INSERT INTO currency VALUES (500, 0, 0);");
    // Committing the inner grouping writes nothing by itself. The failing update then leaves the
    // block before the outer commit, so the 400 already computed is undone and 500 stays.
    EXPECT_THROW(
        {
            SaveTransaction action(db);
            SaveTransaction joined(db);  // an inner grouping joins the outer one
            db.DataBaseIntReadUpdate("currency", "currency_gold", -100);
            joined.Commit();
            db.DataBaseIntReadUpdate("character", "character_1", 1);  // no such table here
            action.Commit();
        },
        SaveDatabaseError);
    EXPECT_EQ(Value("SELECT currency_gold FROM currency"), "500");
    // Alone again, each operation writes at once.
    db.DataBaseIntReadUpdate("currency", "currency_gold", -100);
    EXPECT_EQ(Value("SELECT currency_gold FROM currency"), "400");
}

TEST_F(DBManagerTest, DataFolderWithSpacesQuestionMarkAndHash) {
    // In an SQLite file URI a question mark starts the parameters, a hash starts the fragment and
    // %20 means a space. The folder must be found under its literal name all the same.
    test::TempFolder odd("my save? #1 %20");
    Files::SetDataFolder(odd.path());
    DBManager& db = Create();
    ASSERT_TRUE(std::filesystem::exists(odd.path() / "Quillmere.db"));
    // The packaged key count is 5, so 5 + 2 = 7 shows that the copy in this folder was the one
    // changed.
    db.DataBaseIntReadUpdate("currency", "currency_key", 2);
    EXPECT_EQ(db.DataBaseIntRead("SELECT currency_key FROM currency"), 7);
    EXPECT_EQ(test::QueryText(odd.path() / "Quillmere.db", "SELECT currency_key FROM currency"), "7");
}

}  // namespace
}  // namespace qm
