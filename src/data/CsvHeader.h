#pragma once
// The header line of a spec table: which cell position fills which column name. A cell trimmed
// of blanks that starts with '#' is a comment column and is ignored; other names lose every
// white-space character ("atk spd" names AtkSpd). Of two columns with the same name the later
// position wins, the name keeping its first place in the column order.
#include <string>
#include <string_view>
#include <vector>

struct CsvColumn {
    std::string name;
    size_t position = 0;
};

class CsvHeader {
public:
    static std::vector<CsvColumn> Parse(std::string_view line);
    // Every column that is not a comment, in position order, repeated names included (what the
    // content checker needs to point at a repeat).
    static std::vector<CsvColumn> Named(std::string_view line);
};
