#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CsvCells.h"

namespace {

struct Case {
    const char* line;
    std::vector<std::string> cells;
};

std::vector<std::string> Split(std::string_view line) {
    std::vector<std::string_view> views;
    CsvCells::Split(line, views);
    return {views.begin(), views.end()};
}

TEST(CsvCellsTest, FollowsTheCellRules) {
    const Case cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"a,b,", {"a", "b"}},                       // a trailing comma makes no cell
        {"a,,b", {"a", "", "b"}},                   // two commas make an empty cell
        {",a", {"", "a"}},
        {"a,b\r", {"a", "b", ""}},                  // a carriage return ends with one extra empty cell
        {"\r", {""}},
        {"", {}},
        {" a , b ", {" a ", " b "}},                // plain cells keep their spaces
        {"\"x,y\",z", {"x,y", "z"}},                // commas inside quotes
        {"\"say \"\"hi\"\"\",1", {"say \"\"hi\"\"", "1"}},  // doubled quotes stay doubled
        {"\"\",1", {"\"\"", "1"}},                  // nothing between the quotes: a plain cell
        {"\"abc,d", {"\"abc", "d"}},                // unterminated: a plain cell up to the comma
        {"\"a\"b,c", {"a", "b", "c"}},              // a quoted cell needs no comma after it
        {"\"a\"\"", {"a", "\""}},                   // runs out after a doubled quote: closes on it
        {"\"a\"\"\",2", {"a\"\"", "2"}},
        {"1,\"q\"\r", {"1", "q", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(Split(c.line), c.cells) << "line: " << c.line;
}

}  // namespace
