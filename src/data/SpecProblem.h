#pragma once
// One problem found while reading a spec table: where it is and what is wrong.
#include <string>

struct SpecProblem {
    std::string file;    // the resource path or the file read
    int line = 0;        // 1 = the header; 0 when the problem is not on one line
    int cell = 0;        // 1 = the first cell of the line; 0 when the problem is not in one cell
    std::string column;  // empty when the problem is not about one column
    std::string value;   // the cell's text, when the problem is a cell
    std::string message;

    // "LocalSpec/HeroSpec:4:3: column Atk: \"12x\" does not convert to a number". Bytes that a
    // terminal would act on instead of print are written as escapes (\r, \t, \x07), as is a
    // backslash (\\), so the line shows exactly what the file holds.
    std::string Describe() const;

    // Whether `text` has a byte Describe would escape other than a backslash: a control
    // character, or a byte that is not part of well-formed UTF-8 text.
    static bool HasUnprintable(const std::string& text);
};
