/*
 * Checks how hero records are built from the hero table and the save database: base numbers,
 * levels, talents and the chosen hero go in, final numbers come out. The fixture writes a small
 * CSV and a database into temporary folders and loads them through SpecManager and DBManager,
 * after which a test runs the build; both sources have to be in place by then. The
 * CharacterRecordTest cases call the arithmetic and lookup functions directly, without files.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DBManager.h"
#include "data/DataTestSupport.h"
#include "data/SpecManager.h"
#include "engine/core/Files.h"
#include "lobby/CharacterManager.h"
#include "support/TestWorld.h"

namespace qm {
namespace {

// Heroes 1..6 with HP 1000 + index and attack 100 + index, so each record shows whose row it used.
const char* kHeroes =
    "Index,Name,Atk,AtkUp,HP,HPUp,AtkSpd,Range,MoveSpd,AtkDelay,RecoRange,FinishTime,FinishTimeUp\n"
    "1,FIREBAT,101,4,1001,160,1,3.5,5,0.2,10,10,0.5\n"
    "2,SOULMASTER,102,6,1002,60,2,13,5.5,0.9,15,10,0.5\n"
    "3,BABARIAN,103,5,1003,190,3,2.5,5.5,0.4,9,10,0.5\n"
    "4,DARKMAGE,104,8,1004,50,4,10,4.5,1.3,13,10,0.5\n"
    "5,ICEWIZARD,105,4,1005,55,5,11,4.5,1,13,10,0.5\n"
    "6,BUMBER,106,7,1006,80,6,7,5,1.1,11,10,0.5\n";

class CharacterManagerTest : public test::WorldTest {
protected:
    test::TempFolder content;
    test::TempFolder data;
    std::string schema;

    void SetUp() override {
        // Read before Heroes points the content folder at the temporary one, where no schema is
        // written.
        schema = test::ReadFile(Files::ContentFolder() / "db" / "schema.sql");
        ASSERT_FALSE(schema.empty());
        Files::SetDataFolder(data.path());
        // The records and the current hero are static and outlive a test, so each test has to
        // start from a known state.
        CharacterManager::_hasCharacterDataDic.clear();
        CharacterManager::currentCharacter = 0;
    }
    void TearDown() override {
        // An empty path gives the default folder back. Without this, the next SetUp in the same
        // process would look for schema.sql in this test's temporary folder.
        Files::SetContentFolder({});
        Files::SetDataFolder({});
    }
    // The order matters: the table is written, the folder is switched, and then LoadTables reads
    // from the folder now set.
    void Heroes(const std::string& table) {
        test::WriteFile(content.path() / "Resources" / "LocalSpec" / "HeroSpec.csv", table);
        Files::SetContentFolder(content.path());
        SpecManager::LoadTables();
    }
    // A working copy with these hero levels (by hero column), talent levels and chosen column,
    // made before DBManager so its first-run copy keeps it.
    void Save(const std::string& levels, const std::string& talents, const std::string& chosen) {
        // Levels are listed in column order, character_1 to character_6, which is not hero order:
        // the first number belongs to hero 3 and the third to hero 1.
        test::MakeDatabase(data.path() / "Quillmere.db",
                           schema + "INSERT INTO currency VALUES (0, 0, 0);"
                                    "INSERT INTO character VALUES (" + levels + ");"
                                    "INSERT INTO character_piece VALUES (0, 0, 0, 0, 0, 0);"
                                    "INSERT INTO character_select VALUES ('" + chosen + "');"
                                    "INSERT INTO talent VALUES (" + talents + ");"
                                    "INSERT INTO num_of_talent VALUES (0);"
                                    "INSERT INTO purchase VALUES (0, 0, 0, 0, 0, 0, 0);"
                                    "INSERT INTO shop VALUES (0);");
        world.CreateObject("db").AddComponent<DBManager>();
    }
    // Dereferences the lookup, which gives nullptr for an index without a record, so it may be
    // used just for heroes that were built.
    static int Level(int hero) { return CharacterManager::GetCharacterSpec(hero)->Level; }
};

TEST_F(CharacterManagerTest, HeroOneAndThreeReadEachOthersColumn) {
    Heroes(kHeroes);
    // character_1 holds 7 and character_3 holds 4, so a build that did not cross the two columns
    // would report 7 for hero 1.
    Save("7, 2, 4, 0, 5, 6", "0, 0, 0, 0, 0, 0, 0", "character_1");
    CharacterManager::BuildCharacterRecords();
    ASSERT_EQ(CharacterManager::_hasCharacterDataDic.size(), 6u);
    EXPECT_EQ(Level(1), 4);  // character_3
    EXPECT_EQ(Level(2), 2);
    // This level also gives the Hp checked below: with no talent, 1003 * 7 * 0.1 = 702.1 is cut to
    // 702 and added to 1003.
    EXPECT_EQ(Level(3), 7);  // character_1
    EXPECT_EQ(Level(4), 0);
    EXPECT_EQ(Level(5), 5);
    EXPECT_EQ(Level(6), 6);
    // Hero 3's record is built from hero 3's spec row at hero 3's level.
    EXPECT_EQ(CharacterManager::GetCharacterSpec(3)->Hp, 1003 + 702);
    // The saved choice is crossed in the same way as the levels: character_1 means hero 3.
    EXPECT_EQ(CharacterManager::currentCharacter, 3);
    EXPECT_EQ(CharacterManager::GetCharacterSpec(7), nullptr);
    EXPECT_EQ(CharacterManager::GetCharacterSpec(0), nullptr);
}

TEST_F(CharacterManagerTest, RecordsFromTheSavedTalents) {
    Heroes(kHeroes);
    // t1..t7 = 2, 3, 60, 4, 5, 15, 60; hero 1 (column character_3) at level 3.
    Save("0, 0, 3, 0, 0, 0", "2, 3, 60, 4, 5, 15, 60", "character_3");
    CharacterManager::BuildCharacterRecords();
    const CharacterSpec* r = CharacterManager::GetCharacterSpec(1);
    ASSERT_NE(r, nullptr);
    // a = trunc(1001 * 2 * 0.05 + 1001) = 1101; Hp = 1101 + trunc(3303 * 0.1) = 1431.
    EXPECT_EQ(r->Hp, 1431);
    // a = trunc(101 * 3 * 0.05 + 101) = 116; Atk = 116 + trunc(348 * 0.1) = 150.
    EXPECT_EQ(r->Atk, 150);
    // Hero 1 has attack speed 1 in the table, and t3 adds 0.02 per point: 1 + 60 * 0.02 = 2.2.
    EXPECT_FLOAT_EQ(r->ASPD, 2.2f);
    // t4 adds 0.05 per point: 1 + 4 * 0.05 = 1.2.
    EXPECT_FLOAT_EQ(r->Gold, 1.2f);
    // t5 = 5 adds 0.01 in total, 0.002 per point.
    EXPECT_FLOAT_EQ(r->Key, 1.01f);
    // t7 lowers this from 2 by 0.025 per point: 2 - 60 * 0.025 = 0.5, which is raised to the floor
    // of 1.
    EXPECT_FLOAT_EQ(r->Evasion, 1.f);
    // t6 lowers this from 10 by 0.4 per point: 10 - 15 * 0.4 = 4, which is raised to the floor of
    // 5.
    EXPECT_FLOAT_EQ(r->Skill, 5.f);
    EXPECT_EQ(CharacterManager::GetCharacterSpec(6)->ASPD, 6.f);  // 6 + 1.2 capped
    EXPECT_EQ(CharacterManager::currentCharacter, 1);
}

// One call of MakeRecord with the result it must give. talents holds t1 to t7 in that order, and
// the wanted Skill stands before Evasion, which matters when adding a row.
struct RecordCase {
    int hp, atk, atkSpd, level;
    int talents[7];
    int wantHp, wantAtk;
    float wantAspd, wantGold, wantKey, wantSkill, wantEvasion;
};

TEST(CharacterRecordTest, Arithmetic) {
    // The talent bonus comes first and is truncated; the level bonus is then taken from that
    // result and truncated on its own. For Atk in the first row, 35 * 3 * 0.1 = 10.5 gives 10. In
    // the row within the bounds, ASPD is 5 + 40 * 0.02 = 5.8, Gold 1 + 3 * 0.05 = 1.15, Skill 10 -
    // 5 * 0.4 = 8 and Evasion 2 - 20 * 0.025 = 1.5.
    const RecordCase cases[] = {
        // t1 = 2, HP 1000, level 3: a = 1100, Hp = 1100 + 330.
        {1000, 35, 1, 3, {2, 0, 0, 0, 0, 0, 0}, 1430, 35 + 10, 1.f, 1.f, 1.f, 10.f, 2.f},
        // Level 1 with no talent: 110 % of the spec numbers, truncated (35 * 1.1 = 38.5).
        {1600, 35, 1, 1, {0, 0, 0, 0, 0, 0, 0}, 1760, 38, 1.f, 1.f, 1.f, 10.f, 2.f},
        // Locked (level 0): no level bonus.
        {1600, 35, 1, 0, {0, 0, 0, 0, 0, 0, 0}, 1600, 35, 1.f, 1.f, 1.f, 10.f, 2.f},
        // ASPD 5 + 0.02 * 60 = 6.2 is capped to 6; Skill 10 - 6 = 4 is raised to 5; Evasion 2 - 1.5
        // is raised to 1.
        {100, 10, 5, 1, {0, 0, 60, 0, 0, 15, 60}, 110, 11, 6.f, 1.f, 1.f, 5.f, 1.f},
        // Within the bounds: no clamping.
        {100, 10, 5, 1, {0, 0, 40, 3, 5, 5, 20}, 110, 11, 5.8f, 1.15f, 1.01f, 8.f, 1.5f},
        // Both truncations drop fractions: 999 * 0.05 + 999 = 1048.95 -> 1048; 1048 * 2 * 0.1 =
        // 209.6 -> 209.
        {999, 7, 1, 2, {1, 1, 0, 0, 0, 0, 0}, 1257, 7 + 1, 1.f, 1.f, 1.f, 10.f, 2.f},
    };
    for (const RecordCase& c : cases) {
        const CharacterSpec r = CharacterManager::MakeRecord(c.hp, c.atk, c.atkSpd, c.level, c.talents);
        SCOPED_TRACE(testing::Message() << "HP " << c.hp << " level " << c.level);
        EXPECT_EQ(r.Level, c.level);
        EXPECT_EQ(r.Hp, c.wantHp);
        EXPECT_EQ(r.Atk, c.wantAtk);
        EXPECT_FLOAT_EQ(r.ASPD, c.wantAspd);
        EXPECT_FLOAT_EQ(r.Gold, c.wantGold);
        EXPECT_FLOAT_EQ(r.Key, c.wantKey);
        EXPECT_FLOAT_EQ(r.Skill, c.wantSkill);
        EXPECT_FLOAT_EQ(r.Evasion, c.wantEvasion);
    }
}

TEST(CharacterRecordTest, HeroColumnToHeroIndex) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"character_1", 3}, {"character_2", 2}, {"character_3", 1}, {"character_4", 4},   {"character_5", 5},
        {"character_6", 6}, {"character_7", 0}, {"character_0", 0}, {"Character_1", 0}, {"character_1 ", 0},
        {"", 0},
    };
    // 0 stands for no hero. The match is exact, so a capital letter, a trailing space or a number
    // outside 1 to 6 gives 0.
    for (const auto& [column, index] : cases) EXPECT_EQ(CharacterManager::IndexCharacter(column), index) << column;
}

TEST(CharacterRecordTest, LevelUpPrice) {
    // Entry level - 1 is the price at that level. The steps alternate between 1000 and 2000, so a
    // single price per level would not fit.
    const int prices[] = {1000, 2000, 4000, 5000, 7000, 8000, 10000};
    for (int level = 1; level <= 7; ++level)
        EXPECT_EQ(CharacterManager::CharacterLevelPriceFluctuations(level), prices[level - 1]) << level;
}

TEST_F(CharacterManagerTest, ShippedTablesAndPackagedSave) {
    // Neither Heroes nor Save is called here, so the default content folder is read and the data
    // folder is still empty when DBManager starts.
    SpecManager::LoadTables();
    world.CreateObject("db").AddComponent<DBManager>();  // first run: the packaged copy
    CharacterManager::BuildCharacterRecords();
    ASSERT_EQ(CharacterManager::_hasCharacterDataDic.size(), 6u);
    // FIREBAT, unlocked at level 1: 110 % of HP 1600 and Atk 35.
    const CharacterSpec* firebat = CharacterManager::GetCharacterSpec(1);
    EXPECT_EQ(firebat->Level, 1);
    EXPECT_EQ(firebat->Hp, 1760);
    EXPECT_EQ(firebat->Atk, 38);
    EXPECT_EQ(Level(3), 0);
    // Level 0 adds no bonus, so this is the table's own HP for hero 3.
    EXPECT_EQ(CharacterManager::GetCharacterSpec(3)->Hp, 1900);
    EXPECT_EQ(CharacterManager::currentCharacter, 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(CharacterManagerTest, LobbyStartBuildsAndARebuildReplacesTheRecords) {
    Heroes(kHeroes);
    Save("1, 1, 1, 1, 1, 1", "0, 0, 0, 0, 0, 0, 0", "character_5");
    CharacterManager::_hasCharacterDataDic[9] = CharacterSpec{};  // left from an earlier build
    CharacterManager& roster = world.CreateObject("roster").AddComponent<CharacterManager>();
    // The build happens in the start callback during this step, so the records are checked after
    // it and not right after the component is added.
    world.Step(0.1f);  // OnStart
    EXPECT_EQ(CharacterManager::main.Get(), &roster);
    // Six and not seven: the build empties the old records first instead of merging into them.
    EXPECT_EQ(CharacterManager::_hasCharacterDataDic.size(), 6u);
    EXPECT_EQ(CharacterManager::GetCharacterSpec(9), nullptr);
    EXPECT_EQ(CharacterManager::currentCharacter, 5);

    // A level-up reaches the records at the next press of select.
    DBManager::main->DataBaseIntReadUpdate("character", "character_5", 2);
    DBManager::main->DataBaseQuery(SaveQuery::Set("character_select", "current_character", "character_2"));
    roster.DoSelect();
    // The saved level was 1 and the update passed 2, so the update adds to the stored value;
    // replacing it would give 2.
    EXPECT_EQ(Level(5), 3);
    EXPECT_EQ(CharacterManager::currentCharacter, 2);
}

TEST_F(CharacterManagerTest, UnknownChosenColumnGivesHeroZero) {
    Heroes(kHeroes);
    Save("1, 1, 1, 1, 1, 1", "0, 0, 0, 0, 0, 0, 0", "nobody");
    // Starts from 4 so that the 0 below must come from the build and not from SetUp.
    CharacterManager::currentCharacter = 4;
    CharacterManager::BuildCharacterRecords();
    EXPECT_EQ(CharacterManager::currentCharacter, 0);
}

TEST_F(CharacterManagerTest, MissingSpecRowEndsTheBuildingWithAnError) {
    Heroes(
        "Index,Name,Atk,AtkUp,HP,HPUp,AtkSpd,Range,MoveSpd,AtkDelay,RecoRange,FinishTime,FinishTimeUp\n"
        "1,FIREBAT,101,4,1001,160,1,3.5,5,0.2,10,10,0.5\n"
        "2,SOULMASTER,102,6,1002,60,2,13,5.5,0.9,15,10,0.5\n"
        "4,DARKMAGE,104,8,1004,50,4,10,4.5,1.3,13,10,0.5\n");
    Save("1, 1, 1, 1, 1, 1", "0, 0, 0, 0, 0, 0, 0", "character_2");
    // 6 is neither the saved choice, hero 2, nor the 0 of an unknown column, so finding it again
    // shows that the build stopped before setting the current hero.
    CharacterManager::currentCharacter = 6;
    CharacterManager::BuildCharacterRecords();
    // A build that stops early keeps the records made so far. Hero 4 has a row but comes after the
    // gap, so it gets no record.
    EXPECT_EQ(CharacterManager::_hasCharacterDataDic.size(), 2u);  // heroes 1 and 2, before the gap
    EXPECT_TRUE(log.ContainsSubstring("hero index 3 has no row in LocalSpec/HeroSpec"));
    EXPECT_EQ(CharacterManager::currentCharacter, 6);
}

TEST_F(CharacterManagerTest, WithoutASaveDatabaseNothingChanges) {
    Heroes(kHeroes);
    // The first value is the level, 3, which is looked for after the build. Save is not called in
    // this test, so there is no database to build from.
    CharacterManager::_hasCharacterDataDic[2] = CharacterSpec{3, 4, 5, 1, 1, 1, 10, 2};
    CharacterManager::BuildCharacterRecords();
    // The missing database is noticed before the old records are cleared, so this entry survives.
    EXPECT_EQ(CharacterManager::_hasCharacterDataDic.size(), 1u);
    EXPECT_EQ(Level(2), 3);
    EXPECT_TRUE(log.ContainsSubstring("no save database"));
}

}  // namespace
}  // namespace qm
