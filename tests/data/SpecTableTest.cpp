/*
 * Checks how SpecTable turns CSV text into typed records and then indexes them by their Index
 * field. Header names are matched to record fields, the cells are converted row by row, and
 * anything that does not fit goes to a SpecReport or, for short rows, to the log as a warning. The
 * report's mode decides what a problem does: StopAtError throws SpecLoadError at the first one,
 * CollectAll notes it and goes on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ChapterSpec.h"
#include "data/HeroSpec.h"
#include "data/SpecLoadError.h"
#include "data/SpecTable.h"
#include "engine/core/Log.h"

namespace {

using qm::LogCapture;
using qm::LogLevel;

// The rows of `text` read the way the game reads them (stopping at an error).
template <class R>
std::vector<R> Read(const std::string& text) {
    // With this mode a cell that does not convert leaves the helper as an exception, so tests that
    // expect a problem build their own report instead.
    SpecReport report(SpecReport::Mode::StopAtError);
    return SpecTable<R>::Read(text, "T", report);
}

// Flattens four of the fields so that whole tables compare with ==. A field whose column is
// missing from the table shows up as 0.
std::vector<std::vector<int>> Rows(const std::vector<ChapterSpec>& rows) {
    std::vector<std::vector<int>> out;
    for (const ChapterSpec& r : rows) out.push_back({r.Index, r.Wave, r.MobIdx, r.MobLv});
    return out;
}

TEST(SpecTableTest, CarriageReturnLineFeedLoadsLikeLineFeed) {
    LogCapture log;
    const auto lf = Read<ChapterSpec>("Index,Wave,MobIdx\n1,1,5\n2,1,6\n");
    const auto crlf = Read<ChapterSpec>("Index,Wave,MobIdx\r\n1,1,5\r\n2,1,6\r\n");
    EXPECT_EQ(Rows(lf), (std::vector<std::vector<int>>{{1, 1, 5, 0}, {2, 1, 6, 0}}));
    EXPECT_EQ(Rows(crlf), Rows(lf));
    // The carriage return in the header counts as one more column, and each row ending in CRLF has
    // a cell for it, so no row is short and nothing is warned about.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST(SpecTableTest, FinalLineBreakAddsNoRow) {
    EXPECT_EQ(Read<ChapterSpec>("Index\n1\n").size(), 1u);
    EXPECT_EQ(Read<ChapterSpec>("Index\n1").size(), 1u);
    EXPECT_EQ(Read<ChapterSpec>("Index\n1\n\n\n2\n").size(), 2u);  // empty lines are skipped
    EXPECT_TRUE(Read<ChapterSpec>("Index,Wave\n").empty());
    EXPECT_TRUE(Read<ChapterSpec>("").empty());
}

TEST(SpecTableTest, LoneCarriageReturnLineStopsOnANumberColumn) {
    SpecReport report(SpecReport::Mode::StopAtError);
    try {
        SpecTable<ChapterSpec>::Read(std::string("Index,Wave\r\n1,1\r\n\r\n2,2\r\n"), "T", report);
        FAIL() << "a blank CRLF line must stop the load";
    } catch (const SpecLoadError& e) {
        EXPECT_EQ(e.problem().line, 3);
        EXPECT_EQ(e.problem().column, "Index");
        EXPECT_EQ(e.problem().value, "");
    }
}

TEST(SpecTableTest, LastCrlfRowWithoutLineBreakLacksTheExtraEmptyCell) {
    // The header's carriage return names an empty column at position 2, which the unterminated
    // last row does not reach.
    LogCapture log;
    const auto rows = Read<ChapterSpec>("Index,Wave\r\n1,1\r\n2,2");
    // The short row is warned about but still kept.
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "T:3:3: column (unnamed, cell 3): \"2,2\" has not enough fields"));
}

TEST(SpecTableTest, QuotedCellsKeepCommasAndDoubledQuotes) {
    const auto heroes = Read<HeroSpec>("Index,Name,Atk\n1,\"FIRE, BAT\",3\n2,\"say \"\"hi\"\"\",4\n");
    ASSERT_EQ(heroes.size(), 2u);
    EXPECT_EQ(heroes[0].Name, "FIRE, BAT");
    EXPECT_EQ(heroes[0].Atk, 3);
    // The outer quotes are removed, but doubled quotes inside the cell stay doubled; they are not
    // reduced to single ones as CSV readers usually do.
    EXPECT_EQ(heroes[1].Name, "say \"\"hi\"\"");
    EXPECT_EQ(heroes[1].Atk, 4);
    // A quoted number converts from the text between its quotes.
    EXPECT_EQ(Read<HeroSpec>("Index,Atk\n\"7\",\"9\"\n").at(0).Atk, 9);
}

TEST(SpecTableTest, TrailingCommaMakesNoColumnAndNoCell) {
    LogCapture log;
    // Both the header and the row end in a comma. If the header's comma made a column and the
    // row's made no cell, the row would be short and warned about.
    const auto rows = Read<ChapterSpec>("Index,Wave,\n1,2,\n");
    EXPECT_EQ(Rows(rows), (std::vector<std::vector<int>>{{1, 2, 0, 0}}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST(SpecTableTest, CommentColumnsAreIgnored) {
    // Wave is commented out: its cells are never read, so a non-number there is harmless.
    const auto rows = Read<ChapterSpec>("Index, #Wave ,MobIdx,# note\n1,not a number,3,free text\n");
    // Wave and MobLv stay 0, and MobIdx takes the third cell: an ignored column still keeps its
    // place in the row.
    EXPECT_EQ(Rows(rows), (std::vector<std::vector<int>>{{1, 0, 3, 0}}));
}

TEST(SpecTableTest, ColumnNamesIgnoreCaseAndInnerSpaces) {
    // A header that matches no field, such as Unknown, is passed over, so its x is never
    // converted. Ti mer matches Timer once the space is dropped.
    const auto rows = Read<ChapterSpec>("index, mob idx ,MOBLV,Ti mer,Unknown\n1,7,3,2.5,x\n");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Rows(rows), (std::vector<std::vector<int>>{{1, 0, 7, 3}}));
    EXPECT_FLOAT_EQ(rows[0].Timer, 2.5f);
    // Spreadsheets write no-break and wide spaces; they are white space too, also before a '#'
    // (the short row would otherwise be warned about for a fourth column).
    LogCapture log;
    const auto wide = Read<ChapterSpec>("Index,Mob\xC2\xA0Idx,\xE2\x80\x83MobLv\xE3\x80\x80,\xC2\xA0#Wave\n1,7,3\n");
    EXPECT_EQ(Rows(wide), (std::vector<std::vector<int>>{{1, 0, 7, 3}}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST(SpecTableTest, LaterColumnOfTheSameNameWins) {
    EXPECT_EQ(Read<ChapterSpec>("Index,Wave,Wave\n1,2,3\n").at(0).Wave, 3);
}

TEST(SpecTableTest, ShortRowsWarnPerMissingColumnAndKeepWhatTheyHave) {
    LogCapture log;
    const auto rows = Read<ChapterSpec>("Index,Wave,MobIdx\n1,2\n5\n");
    EXPECT_EQ(Rows(rows), (std::vector<std::vector<int>>{{1, 2, 0, 0}, {5, 0, 0, 0}}));
    // One warning for each missing cell: the first row lacks MobIdx, the second lacks Wave and
    // MobIdx, which makes 3. The quoted text in the message is the whole row, and the position is
    // the file line followed by the missing column, both counted from 1.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "T:2:3: column MobIdx: \"1,2\" has not enough fields"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "T:3:2: column Wave: \"5\" has not enough fields"));
}

TEST(SpecTableTest, RowThatFillsNoFieldIsDropped) {
    // Foo matches no field and #Wave is a comment, so the row sets nothing and yields no record of
    // defaults.
    EXPECT_TRUE(Read<ChapterSpec>("Foo,#Wave\nx,3\n").empty());
    // An empty text cell still counts as filled.
    EXPECT_EQ(Read<HeroSpec>("Name\n,\n").size(), 1u);
}

TEST(SpecTableTest, CellThatDoesNotConvertStopsTheGameButNotTheChecker) {
    // The third data row has an unquoted 1,5, which splits into Timer 1 and a surplus cell and
    // raises no problem. In the fourth row the quotes keep 1,5 together as one cell, and that does
    // not convert.
    const std::string text = "Index,Wave,Timer\n1,1,2.5\n2,x,1\n3,1,1,5\n4,1,\"1,5\"\n";
    SpecReport strict(SpecReport::Mode::StopAtError);
    try {
        SpecTable<ChapterSpec>::Read(text, "T", strict);
        FAIL() << "expected a stop";
    } catch (const SpecLoadError& e) {
        EXPECT_STREQ(e.what(), "T:3:2: column Wave: \"x\" does not convert to a number");
    }
    SpecReport collect(SpecReport::Mode::CollectAll);
    const auto rows = SpecTable<ChapterSpec>::Read(text, "T", collect);
    // When collecting, a row with a bad cell is still returned, so all four data rows are present.
    EXPECT_EQ(rows.size(), 4u);
    ASSERT_EQ(collect.Problems().size(), 2u);
    EXPECT_EQ(collect.Problems()[0].Describe(), "T:3:2: column Wave: \"x\" does not convert to a number");
    EXPECT_EQ(collect.Problems()[1].Describe(), "T:5:3: column Timer: \"1,5\" does not convert to a number");
}

TEST(SpecTableTest, FractionInAWholeNumberColumnIsNamedAsSuch) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1.5", "is not a whole number"},
        {"-0.25", "is not a whole number"},
        {"2.0", "does not convert to a number"},  // a whole number, but not written as one
        {"1e3", "does not convert to a number"},
        {"x", "does not convert to a number"},
    };
    for (const auto& [cell, message] : cases) {
        SpecReport collect(SpecReport::Mode::CollectAll);
        // The same cell goes into a whole-number column and a float column, so 1.5 fails in MobCnt
        // and converts in Timer.
        SpecTable<ChapterSpec>::Read("Index,MobCnt,Timer\n1," + cell + "," + cell + "\n", "T", collect);
        // Timer is a float column: only "x" fails there.
        const size_t expected = cell == "x" ? 2 : 1;
        ASSERT_EQ(collect.Problems().size(), expected) << cell;
        EXPECT_EQ(collect.Problems()[0].Describe(), "T:2:2: column MobCnt: \"" + cell + "\" " + message);
    }
}

TEST(SpecTableTest, RepeatedIndexStopsIndexingThere) {
    const auto rows = Read<ChapterSpec>("Index,Wave\n1,1\n2,1\n1,2\n3,2\n");
    std::unordered_map<int, const ChapterSpec*> map;
    SpecReport strict(SpecReport::Mode::StopAtError);
    // Index stores pointers into rows, so the vector has to outlive the map and must not be
    // resized while the map is in use.
    EXPECT_THROW(SpecTable<ChapterSpec>::Index(rows, map, "T", strict), SpecLoadError);
    EXPECT_EQ(map.size(), 2u);  // the records before the repeat
    EXPECT_EQ(map.at(1), &rows[0]);

    SpecReport collect(SpecReport::Mode::CollectAll);
    const std::vector<int> lines = {2, 3, 4, 5};
    SpecTable<ChapterSpec>::Index(rows, map, "T", collect, &lines);
    ASSERT_EQ(collect.Problems().size(), 1u);
    EXPECT_EQ(collect.Problems()[0].Describe(), "T:4: column Index: \"1\" occurs twice in the table");
    EXPECT_EQ(map.size(), 3u);
}

TEST(SpecTableTest, ByteOrderMarkIsNotPartOfTheFirstName) {
    // If the mark stayed in the name, the first column would not match Index and the field would
    // keep its default.
    EXPECT_EQ(Read<ChapterSpec>("\xEF\xBB\xBFIndex,Wave\n4,2\n").at(0).Index, 4);
}

}  // namespace
