#pragma once
// One problem found while reading a spec table: where it is and what is wrong.
#include <string>

struct SpecProblem {
    std::string file;    // the resource path or the file read
    int line = 0;        // 1 = the header; 0 when the problem is not on one line
    std::string column;  // empty when the problem is not in one cell
    std::string value;   // the cell's text, when the problem is a cell
    std::string message;

    // "LocalSpec/HeroSpec:4: column Atk: \"12x\" does not convert to a number"
    std::string Describe() const;
};
