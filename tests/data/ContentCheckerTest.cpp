/*
 * Runs the content checker over the shipped tables and over copies broken on purpose, and compares
 * the complete list of problem lines. ShippedCopy writes the three tables to a temporary folder,
 * Replace damages one line or a whole table, and Check returns the problems as text. Comparing
 * whole lists means that an extra, missing or reordered problem fails a test as surely as a wrong
 * wording does. The last test covers how a single problem line escapes its value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ContentChecker.h"
#include "data/DataTestSupport.h"
#include "engine/core/Files.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Describe(const std::vector<SpecProblem>& problems) {
    std::vector<std::string> out;
    for (const SpecProblem& p : problems) out.push_back(p.Describe());
    return out;
}

// A copy of the shipped tables in a temporary content folder, to break one piece at a time.
class ShippedCopy {
public:
    // The checker is given a content root, so the copies must sit under the same subfolders as the
    // shipped tables.
    ShippedCopy() {
        for (const char* table : {"HeroSpec", "MonsterSpec", "ChapterSpec"})
            qm::test::WriteFile(File(table), qm::test::ReadFile(qm::Files::ContentFolder() / "Resources" /
                                                                "LocalSpec" / (std::string(table) + ".csv")));
    }
    fs::path File(const std::string& table) const {
        return folder_.path() / "Resources" / "LocalSpec" / (table + ".csv");
    }
    // Replaces line `line` (1 = the header) of the table; line 0 replaces the whole file.
    void Replace(const std::string& table, int line, const std::string& text) const {
        if (line == 0) return qm::test::WriteFile(File(table), text);
        const std::string old = qm::test::ReadFile(File(table));
        size_t start = 0;
        for (int l = 1; l < line; ++l) start = old.find('\n', start) + 1;
        // `end` is the newline itself, which stays in the file. The replacement text therefore
        // carries no newline of its own, and the lines below keep their numbers.
        const size_t end = old.find('\n', start);
        qm::test::WriteFile(File(table), old.substr(0, start) + text + old.substr(end));
    }
    std::vector<std::string> Check() const { return Describe(ContentChecker::Check(folder_.path())); }

private:
    // Members are built before the constructor body runs, so File() already has a folder when the
    // tables are copied.
    qm::test::TempFolder folder_;
};

TEST(ContentCheckerTest, ShippedContentHasNoProblem) {
    // The broken copies rely on this result: they start from tables without a problem, so whatever
    // the checker reports there comes from the edit. Comparing with an empty list also prints the
    // problems when the test fails.
    EXPECT_EQ(Describe(ContentChecker::Check(qm::Files::ContentFolder())), std::vector<std::string>{});
}

// One edit to one table, with all the problems it must cause. An edit that upsets a second rule
// needs a second expected line.
struct Broken {
    const char* table;
    int line;  // 1 = the header, 0 = the whole file
    std::string text;
    std::vector<std::string> expected;  // after the file's path
};

// GoogleTest finds this function through the type's namespace and uses it to show the parameter.
// Without it a failing case would appear as a dump of raw bytes.
void PrintTo(const Broken& b, std::ostream* os) { *os << b.table << " line " << b.line << ": " << b.text; }

class ContentCheckerBrokenTest : public testing::TestWithParam<Broken> {};

TEST_P(ContentCheckerBrokenTest, ReportsWhereAndWhat) {
    const Broken& b = GetParam();
    ShippedCopy copy;
    copy.Replace(b.table, b.line, b.text);
    std::vector<std::string> expected;
    // The temporary folder's path is known only at run time, so the cases hold just the part of
    // the line that follows it.
    for (const std::string& e : b.expected) expected.push_back(copy.File(b.table).string() + e);
    EXPECT_EQ(copy.Check(), expected);
}

// Cells count from 1, so here Atk is 3, HP 5, AtkSpd 7, Range 8 and MoveSpd 9. Expected positions
// in the hero cases depend on this order.
const std::string kHeroHeader = "Index,Name,Atk,AtkUp,HP,HPUp,AtkSpd,Range,MoveSpd,AtkDelay,RecoRange,FinishTime,"
                                "FinishTimeUp,# Role";
// MobIdx is cell 3, MobLv 4, MobCnt 5, LevelUp 7, CristalCnt 8 and Timer 9. A column appended to
// this header becomes cell 10, as the duplicate-name cases expect.
const std::string kChapterHeader = "Index,Wave,MobIdx,MobLv,MobCnt,MobProb,LevelUp,CristalCnt,Timer";
// Monster 1 (Goblin) with one cell changed: `cell` is 1-based.
std::string Goblin(int cell, const std::string& value) {
    // The order must match the shipped monster header, because only the row is replaced. The cases
    // below use cell 6 as HP, 7 as AtkSpd, 13 as MoveSpd, 16 as DieRate and 17 as DieRateKey.
    std::vector<std::string> cells = {"1", "Goblin", "1", "1", "8", "60", "1", "1", "0", "0", "1.5", "50", "3.5",
                                      "0", "0", "3", "2", "0", "0", "0", "0", "0", "0", "1", "grunt"};
    cells[cell - 1] = value;
    std::string line;
    // The comma depends on `line` having text already, so the first cell must not be empty or its
    // separator would be lost.
    for (const std::string& c : cells) line += (line.empty() ? "" : ",") + c;
    return line;
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ContentCheckerBrokenTest,
    testing::Values(
        // Every field the game reads needs its column: a commented-out column is a missing one.
        Broken{"HeroSpec", 1, "Index,Name,# Atk,AtkUp,HP,HPUp,AtkSpd,Range,MoveSpd,AtkDelay,RecoRange,FinishTime,"
                              "FinishTimeUp,# Role",
               {":1: column Atk: is missing from the header"}},
        Broken{"HeroSpec", 1, "Index,Name,Atk,AtkUp,#HP,HPUp,AtkSpd,Range,MoveSpd,AtkDelay,RecoRange,FinishTime,"
                              "FinishTimeUp,# Role",
               {":1: column HP: is missing from the header"}},
        Broken{"ChapterSpec", 1, "Index,Wave,MobIdx,MobLv,#MobCnt,MobProb,LevelUp,CristalCnt,Timer",
               {":1: column MobCnt: is missing from the header"}},
        Broken{"ChapterSpec", 0, kChapterHeader + ",timer\n1,1,1,1,3,100,0,1,4.5,2\n",
               {":1:10: column timer: \"timer\" is named twice (first in cell 9); only the later one is read"}},
        Broken{"ChapterSpec", 0, kChapterHeader + ",Wave\n1,1,1,1,3,100,0,1,4.5,1\n",
               {":1:10: column Wave: \"Wave\" is named twice (first in cell 2); only the later one is read"}},
        // Values out of range, one column kind each.
        Broken{"HeroSpec", 2, "1,FIREBAT,35,4,-1600,160,1,3.5,5,0.2,10,10,0.5,x",
               {":2:5: column HP: \"-1600\" must be at least 1: a hero with no HP starts the battle dead"}},
        Broken{"HeroSpec", 3, "2,SOULMASTER,60,6,750,60,7,13,5.5,0.9,15,10,0.5,x",
               {":3:7: column AtkSpd: \"7\" must be 1..6: the attack animation's rate; 0 never ends an attack and "
                "the battle caps it at 6"}},
        Broken{"HeroSpec", 4, "3,BABARIAN,45,5,1900,190,1,0,-5.5,0.4,9,10,0.5,x",
               {":4:8: column Range: \"0\" must be above 0: a hero with no attack range never attacks",
                ":4:9: column MoveSpd: \"-5.5\" must be at least 0: a speed"}},
        Broken{"MonsterSpec", 2, Goblin(13, "-3.5"), {":2:13: column MoveSpd: \"-3.5\" must be at least 0: a speed"}},
        Broken{"MonsterSpec", 2, Goblin(16, "100.5"),
               {":2:16: column DieRate: \"100.5\" must be 0..100: a drop chance in percent"}},
        Broken{"MonsterSpec", 2, Goblin(17, "-1"),
               {":2:17: column DieRateKey: \"-1\" must be 0..100: a drop chance in percent"}},
        Broken{"MonsterSpec", 2, Goblin(7, "0"),
               {":2:7: column AtkSpd: \"0\" must be above 0: the attack animation's rate; 0 never ends an attack"}},
        Broken{"MonsterSpec", 2, Goblin(6, "0"), {":2:6: column HP: \"0\" must be above 0: a monster with no HP spawns dead"}},
        Broken{"ChapterSpec", 2, "1,1,1,1,-3,100,0,1,4.5",
               {":2:5: column MobCnt: \"-3\" must be at least 0: a number of monsters"}},
        Broken{"ChapterSpec", 2, "1,1,1,1,3,100,0,1,-4.5",
               {":2:9: column Timer: \"-4.5\" must be at least 0: a time in seconds"}},
        Broken{"ChapterSpec", 2, "1,1,1,1,3,100,2,1,4.5",
               {":2:7: column LevelUp: \"2\" must be 0..1: 1 offers a level-up choice, 0 none"}},
        Broken{"ChapterSpec", 2, "1,1,1,1,3,100,0,5,4.5",
               {":2:8: column CristalCnt: \"5\" must be 0..4: the number of spawn points the battle scene has"}},
        Broken{"ChapterSpec", 2, "1,1,1,1,3,100,0,0,4.5",
               {":2:8: column CristalCnt: \"0\" the first row of wave 1 must open at least one spawn point"}},
        // A fraction in a whole-number column is named as such; a word still does not convert.
        Broken{"ChapterSpec", 2, "1,1,1,1,1.5,100,0,1,4.5", {":2:5: column MobCnt: \"1.5\" is not a whole number"}},
        Broken{"HeroSpec", 2, "1,FIREBAT,3.5,4,1600,160,1,3.5,5,0.2,10,10,0.5,x",
               {":2:3: column Atk: \"3.5\" is not a whole number"}},
        Broken{"HeroSpec", 2, "1,FIREBAT,ten,4,1600,160,1,3.5,5,0.2,10,10,0.5,x",
               {":2:3: column Atk: \"ten\" does not convert to a number"}},
        // Bytes a terminal would act on are shown as escapes, and a text cell holding one is a problem.
        Broken{"HeroSpec", 2, "1,FIRE\aBAT,35,4,1600,160,1,3.5,5,0.2,10,10,0.5,x",
               {":2:2: column Name: \"FIRE\\x07BAT\" holds a character that is not printable"}},
        Broken{"MonsterSpec", 2, Goblin(2, "Gob\x1b[2Jlin"),
               {":2:2: column Name: \"Gob\\x1B[2Jlin\" holds a character that is not printable"}},
        Broken{"ChapterSpec", 2, "1,1,1,1,3\x9b,100,0,1,4.5",
               {":2:5: column MobCnt: \"3\\x9B\" does not convert to a number"}}));

TEST(ContentCheckerTest, ListsEveryProblemAtOnce) {
    ShippedCopy copy;
    copy.Replace("HeroSpec", 0,
                 kHeroHeader + "\n1,FIREBAT,x,4,1600,160,1,3.5,5,0.2,10,10,0.5,r\n2,SOULMASTER,60,6,750,60,1,13,5.5,"
                               "0.9,15,10,0.5,r\n2,BABARIAN,y,5,1900,190,1,2.5,5.5,0.4,9,10,0.5,r\n4,DARKMAGE\n"
                               "5,ICEWIZARD,40,4,700,55,1,11,4.5,1,13,10,0.5,r\n6,BUMBER,65,7,-950,80,1,7,5,1.1,11,"
                               "10,0.5,r\n");
    copy.Replace("MonsterSpec", 3, Goblin(1, "1"));  // line 3 becomes a second Goblin under Index 1
    copy.Replace("ChapterSpec", 0,
                 kChapterHeader + "\n1,1,1,1,3,100,0,1,4.5\n2,1,9,1,1,100,0,0,1\n4,3,3,1,1,100,0,0,1\n"
                                  "5,3,1,0,1,100,0,0,1\n6,2,1,1,1,100,0,1,1\n");
    const std::string hero = copy.File("HeroSpec").string();
    const std::string monster = copy.File("MonsterSpec").string();
    const std::string chapter = copy.File("ChapterSpec").string();
    const std::vector<std::string> expected = {
        hero + ":2:3: column Atk: \"x\" does not convert to a number",
        hero + ":4:3: column Atk: \"y\" does not convert to a number",
        hero + ":5:3: column Atk: \"4,DARKMAGE\" has not enough fields",
        hero + ":5:4: column AtkUp: \"4,DARKMAGE\" has not enough fields",
        hero + ":5:5: column HP: \"4,DARKMAGE\" has not enough fields",
        hero + ":5:6: column HPUp: \"4,DARKMAGE\" has not enough fields",
        hero + ":5:7: column AtkSpd: \"4,DARKMAGE\" has not enough fields",
        hero + ":5:8: column Range: \"4,DARKMAGE\" has not enough fields",
        hero + ":5:9: column MoveSpd: \"4,DARKMAGE\" has not enough fields",
        hero + ":5:10: column AtkDelay: \"4,DARKMAGE\" has not enough fields",
        hero + ":5:11: column RecoRange: \"4,DARKMAGE\" has not enough fields",
        hero + ":5:12: column FinishTime: \"4,DARKMAGE\" has not enough fields",
        hero + ":5:13: column FinishTimeUp: \"4,DARKMAGE\" has not enough fields",
        hero + ":4:1: column Index: \"2\" occurs twice in the table",
        hero + ":7:5: column HP: \"-950\" must be at least 1: a hero with no HP starts the battle dead",
        monster + ":3:1: column Index: \"1\" occurs twice in the table",
        hero + ": column Index: \"3\" has no hero row",
        chapter + ":3:3: column MobIdx: \"9\" is not the Index of a monster row",
        chapter + ":4:1: column Index: \"4\" should be 3: rows are numbered 1..N in file order",
        chapter + ":5:1: column Index: \"5\" should be 4: rows are numbered 1..N in file order",
        chapter + ":6:1: column Index: \"6\" should be 5: rows are numbered 1..N in file order",
        chapter + ":6:2: column Wave: \"2\" the last row must belong to the last wave (3), or the chapter ends early",
        chapter + ":4:8: column CristalCnt: \"0\" the first row of wave 3 must open at least one spawn point",
        chapter + ":5:4: column MobLv: \"0\" the last row of wave 3 sets its monster level, at least 1",
    };
    EXPECT_EQ(copy.Check(), expected);
}

TEST(ContentCheckerTest, WaveGapAndMissingTablesAreProblems) {
    qm::test::TempFolder folder;
    const auto spec = folder.path() / "Resources" / "LocalSpec";
    qm::test::WriteFile(spec / "ChapterSpec.csv", kChapterHeader + "\n1,1,1,1,1,100,0,1,1\n2,3,1,1,1,100,0,1,1\n");
    const auto problems = Describe(ContentChecker::Check(folder.path()));
    const std::string root = (spec).string();
    // The gap in the waves belongs to no row, so its line has neither line nor cell number. With
    // the monster table absent, the MobIdx values are not reported as unknown as well; the missing
    // file is the only problem named for it.
    EXPECT_EQ(problems, (std::vector<std::string>{
                            root + "/HeroSpec.csv: is missing",
                            root + "/MonsterSpec.csv: is missing",
                            root + "/ChapterSpec.csv: column Wave: \"2\" has no rows, but later waves do",
                        }));
}

// Problem lines are safe to print: control bytes, C1 controls and broken UTF-8 become escapes,
// well-formed text (Korean included) stays as it is.
TEST(SpecProblemTest, DescribeEscapesWhatATerminalWouldActOn) {
    // Each byte of a bad sequence gets an escape of its own, so the two bytes C2 9B become two
    // escapes. Tab, newline and carriage return use their short forms.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"FIREBAT", "FIREBAT"},
        {"몬스터", "몬스터"},
        {"a\ab", "a\\x07b"},
        {"\x1b[31m", "\\x1B[31m"},
        {"x\r", "x\\r"},
        {"a\tb\nc", "a\\tb\\nc"},
        {"back\\slash", "back\\\\slash"},
        {"\xc2\x9b", "\\xC2\\x9B"},       // U+009B, a one-byte CSI
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},  // a surrogate
        {"\xe2\x82", "\\xE2\\x82"},       // cut short
        {"\x7f", "\\x7F"},
    };
    for (const auto& [value, shown] : cases) {
        // The fields are file, line, cell, column name, value and message, in the order in which
        // Describe prints them.
        const SpecProblem p{"F", 2, 3, "Name", value, "m"};
        EXPECT_EQ(p.Describe(), "F:2:3: column Name: \"" + shown + "\" m") << shown;
        // A value counts as unprintable exactly when Describe has to change it, with one
        // exception: a backslash is printable but still doubled, which keeps a literal backslash
        // distinct from the start of an escape.
        EXPECT_EQ(SpecProblem::HasUnprintable(value), shown != value && value != "back\\slash") << shown;
    }
}

}  // namespace
