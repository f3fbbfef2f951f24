#pragma once
// Splits one line of a spec table into cells. At each position the first rule that fits is taken,
// then one comma directly after it, if any:
//   1. an empty cell, when the next character is a comma, a carriage return or a line feed;
//   2. a quoted cell: "..." holding one or more characters other than a quote, or doubled quotes;
//      the value is the text between the outer quotes as written ("" stays two characters);
//   3. a plain cell: one or more characters other than comma, carriage return and line feed.
// Reading stops where none fits (the end of the line). After an empty cell that consumed no
// comma, reading resumes one character later, so a line ending in a carriage return yields one
// extra empty cell, while a comma at the very end of a line yields none.
#include <string_view>
#include <vector>

class CsvCells {
public:
    // Replaces `cells` with the cells of `line`; the views point into `line`.
    static void Split(std::string_view line, std::vector<std::string_view>& cells);
};
