#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ContentChecker.h"
#include "data/DataTestSupport.h"
#include "engine/core/Files.h"

namespace {

std::vector<std::string> Describe(const std::vector<SpecProblem>& problems) {
    std::vector<std::string> out;
    for (const SpecProblem& p : problems) out.push_back(p.Describe());
    return out;
}

TEST(ContentCheckerTest, ShippedContentHasNoProblem) {
    EXPECT_EQ(Describe(ContentChecker::Check(qm::Files::ContentFolder())), std::vector<std::string>{});
}

TEST(ContentCheckerTest, ListsEveryProblemAtOnce) {
    qm::test::TempFolder folder;
    const auto spec = folder.path() / "Resources" / "LocalSpec";
    qm::test::WriteFile(spec / "HeroSpec.csv",
                        "Index,Name,Atk\n1,FIREBAT,x\n2,SOULMASTER,5\n2,BABARIAN,y\n4,DARKMAGE\n5,ICEWIZARD,1\n"
                        "6,BUMBER,1\n");
    qm::test::WriteFile(spec / "MonsterSpec.csv", "Index,Name\n1,Goblin\n2,Orc\n");
    qm::test::WriteFile(spec / "ChapterSpec.csv",
                        "Index,Wave,MobIdx,MobLv,CristalCnt\n1,1,1,1,1\n2,1,9,1,0\n4,3,2,1,0\n5,3,1,0,0\n6,2,1,1,1\n");
    const std::string hero = (spec / "HeroSpec.csv").string();
    const std::string chapter = (spec / "ChapterSpec.csv").string();
    const std::vector<std::string> expected = {
        hero + ":2: column Atk: \"x\" does not convert to a number",
        hero + ":4: column Atk: \"y\" does not convert to a number",
        hero + ":5: column Atk: \"4,DARKMAGE\" has not enough fields",
        hero + ":4: column Index: \"2\" occurs twice in the table",
        hero + ": column Index: \"3\" has no hero row",
        chapter + ":3: column MobIdx: \"9\" is not the Index of a monster row",
        chapter + ":4: column Index: \"4\" should be 3: rows are numbered 1..N in file order",
        chapter + ":5: column Index: \"5\" should be 4: rows are numbered 1..N in file order",
        chapter + ":6: column Index: \"6\" should be 5: rows are numbered 1..N in file order",
        chapter + ":6: column Wave: \"2\" the last row must belong to the last wave (3), or the chapter ends early",
        chapter + ":4: column CristalCnt: \"0\" the first row of wave 3 must open at least one spawn point",
        chapter + ":5: column MobLv: \"0\" the last row of wave 3 sets its monster level, at least 1",
    };
    EXPECT_EQ(Describe(ContentChecker::Check(folder.path())), expected);
}

TEST(ContentCheckerTest, WaveGapAndMissingTablesAreProblems) {
    qm::test::TempFolder folder;
    const auto spec = folder.path() / "Resources" / "LocalSpec";
    qm::test::WriteFile(spec / "ChapterSpec.csv", "Index,Wave,MobLv,CristalCnt\n1,1,1,1\n2,3,1,1\n");
    const auto problems = Describe(ContentChecker::Check(folder.path()));
    const std::string root = (spec).string();
    EXPECT_EQ(problems, (std::vector<std::string>{
                            root + "/HeroSpec.csv: is missing",
                            root + "/MonsterSpec.csv: is missing",
                            root + "/ChapterSpec.csv: column Wave: \"2\" has no rows, but later waves do",
                        }));
}

}  // namespace
