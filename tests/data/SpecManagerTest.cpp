/*
 * Loads the hero, monster and chapter tables from CSV files through SpecManager and checks the
 * lists and lookups it fills. A test first writes its tables below a temporary content folder,
 * then adds the component, which does the loading, and finally reads SpecManager's static members
 * and the captured log. Heroes load first, then monsters, then chapters, so a stop in one table
 * keeps the earlier ones and leaves the later ones empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataTestSupport.h"
#include "data/SpecManager.h"
#include "engine/core/Files.h"
#include "support/TestWorld.h"

namespace qm {
namespace {

const char* kHeroes = "Index,Name,Atk\n1,FIREBAT,10\n2,SOULMASTER,20\n";
const char* kMonsters = "Index,Name,Atk,HP\n1,Goblin,10,50\n2,Orc,20,90\n";
// Wave 3's rows are not next to each other.
const char* kChapter =
    "Index,Wave,MobIdx,MobLv,MobCnt\n1,1,1,1,3\n2,2,1,1,2\n3,3,1,2,4\n4,2,2,1,1\n5,3,2,3,1\n";

// The content folder is a static setting, so TearDown resets it; otherwise later tests would look
// for content in a temporary folder made for this one.
class SpecManagerTest : public test::WorldTest {
protected:
    test::TempFolder content;
    void SetUp() override { Files::SetContentFolder(content.path()); }
    void TearDown() override { Files::SetContentFolder({}); }

    // Writing a table a second time replaces it, which lets a test call WriteAll and then swap in
    // one altered table.
    void Write(const char* table, const std::string& text) {
        test::WriteFile(content.path() / "Resources" / "LocalSpec" / (std::string(table) + ".csv"), text);
    }
    void WriteAll() {
        Write("HeroSpec", kHeroes);
        Write("MonsterSpec", kMonsters);
        Write("ChapterSpec", kChapter);
    }
    // Loading happens inside AddComponent, with no world step needed, so the tables must be on
    // disk before this call.
    SpecManager& Create() { return world.CreateObject("specs").AddComponent<SpecManager>(); }
};

TEST_F(SpecManagerTest, LoadsTheThreeTablesAndServesTheLookups) {
    WriteAll();
    Create();
    ASSERT_EQ(SpecManager::_heroData.size(), 2u);
    EXPECT_EQ(SpecManager::GetHeroSpec(2)->Name, "SOULMASTER");
    EXPECT_EQ(SpecManager::GetHeroSpec(7), nullptr);
    EXPECT_EQ(SpecManager::GetMonsterSpec(2)->HP, 90.f);
    EXPECT_EQ(SpecManager::GetMonsterSpec(0), nullptr);
    EXPECT_EQ(SpecManager::GetChapterSpecs(5)->MobLv, 3);
    EXPECT_EQ(SpecManager::GetChapterSpecs(6), nullptr);
    // The maps point at the list's records.
    EXPECT_EQ(SpecManager::_chapterDataDic.at(4), &SpecManager::_chapterData[3]);

    // GetChapterSpec takes a wave and returns a list, while GetChapterSpecs takes an index and
    // returns one record or null. Wave 3 is found in rows 3 and 5, in table order, although row 4
    // between them belongs to wave 2.
    const auto wave3 = SpecManager::GetChapterSpec(3);
    ASSERT_EQ(wave3.size(), 2u);
    EXPECT_EQ(wave3[0]->Index, 3);
    EXPECT_EQ(wave3[1]->Index, 5);
    EXPECT_TRUE(SpecManager::GetChapterSpec(4).empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(SpecManagerTest, MissingTablesLogTheirErrorsAndStayEmpty) {
    Write("MonsterSpec", kMonsters);
    Write("ChapterSpec", "Index,Wave\n");  // a header and no data rows
    Create();
    std::vector<std::string> errors;
    for (const LogLine& l : log.Lines())
        if (l.level == LogLevel::Error) errors.push_back(l.text);
    // A file that does not exist and a file without data rows are both logged as a failed load,
    // yet neither stops the loading: the monsters, read between the two, are present.
    EXPECT_EQ(errors, (std::vector<std::string>{"플레이어 로컬스펙 로드 실패.", "챕터스펙 로드 실패."}));
    EXPECT_TRUE(SpecManager::_heroData.empty());
    EXPECT_EQ(SpecManager::_monsterData.size(), 2u);
    EXPECT_EQ(SpecManager::GetHeroSpec(1), nullptr);
    EXPECT_TRUE(SpecManager::GetChapterSpec(1).empty());
}

TEST_F(SpecManagerTest, CellThatDoesNotConvertStopsLoadingThere) {
    WriteAll();
    Write("MonsterSpec", "Index,Name,Atk\n1,Goblin,10\n2,Orc,ten\n");
    Create();
    EXPECT_EQ(SpecManager::_heroData.size(), 2u);  // loaded before the stop
    // Goblin's row converts, but no part of a table that stops is kept.
    EXPECT_TRUE(SpecManager::_monsterData.empty());
    EXPECT_TRUE(SpecManager::_chapterData.empty());  // never reached
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Spec tables: loading stopped at LocalSpec/MonsterSpec:3:3: column Atk: \"ten\" does not "
                             "convert to a number"));
}

TEST_F(SpecManagerTest, RepeatedIndexStopsLoadingThere) {
    WriteAll();
    Write("HeroSpec", "Index,Name\n1,A\n2,B\n1,C\n3,D\n");
    Create();
    // Indexing follows reading. The list gets its 4 records, then the map takes 1 and 2 and stops
    // at the second 1, so index 3 is in the list but cannot be looked up.
    EXPECT_EQ(SpecManager::_heroData.size(), 4u);  // the list was read in full
    EXPECT_EQ(SpecManager::GetHeroSpec(2)->Name, "B");
    EXPECT_EQ(SpecManager::GetHeroSpec(3), nullptr);  // after the repeat
    EXPECT_TRUE(SpecManager::_monsterData.empty());
    EXPECT_TRUE(log.ContainsSubstring("LocalSpec/HeroSpec: column Index: \"1\" occurs twice"));
}

TEST_F(SpecManagerTest, CopyInALaterSceneIsDiscardedWithoutReloading) {
    WriteAll();
    SpecManager& first = Create();
    // The file changes on disk so that a second load would show: hero 9 would appear and FIREBAT
    // would be gone.
    Write("HeroSpec", "Index,Name\n9,CHANGED\n");
    GameObject& copyObject = world.CreateObject("second copy");
    // The handle is taken before the component is added, because the object is destroyed during
    // that call and the plain reference must not be used afterwards.
    Handle<GameObject> copy(&copyObject);
    copyObject.AddComponent<SpecManager>();
    EXPECT_FALSE(copy);  // destroyed during its OnCreate
    EXPECT_EQ(SpecManager::Instance(), &first);
    EXPECT_EQ(SpecManager::GetHeroSpec(1)->Name, "FIREBAT");
    EXPECT_EQ(SpecManager::GetHeroSpec(9), nullptr);
}

TEST_F(SpecManagerTest, ShippedTablesLoadCleanly) {
    // Undoes the redirection made in SetUp, so the game's own tables are read.
    Files::SetContentFolder({});
    Create();
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    ASSERT_EQ(SpecManager::_heroData.size(), 6u);
    const char* names[] = {"FIREBAT", "SOULMASTER", "BABARIAN", "DARKMAGE", "ICEWIZARD", "BUMBER"};
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(SpecManager::GetHeroSpec(i)->Name, names[i - 1]);
    const int rows = static_cast<int>(SpecManager::_chapterData.size());
    // Using the row count as an index needs a record with that Index, as in a table numbered from
    // 1 without gaps. That record must belong to wave 30 or later.
    EXPECT_GE(SpecManager::GetChapterSpecs(rows)->Wave, 30);
}

}  // namespace
}  // namespace qm
