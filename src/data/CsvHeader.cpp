/*
 * Turns the header line of a table into name and position pairs. Named takes the cells from
 * CsvCells::Split, drops comment cells and squeezes the white space out of the rest; Parse runs on
 * its result and folds repeated names together. A position is the cell's index in the split line,
 * so dropped cells still count.
 */
#include "data/CsvHeader.h"

#include "data/CsvCells.h"

namespace {

// Bytes of the white-space character `s` starts with (UTF-8), 0 when it starts with none.
// Spreadsheets write no-break and wide spaces into headers, so the Unicode ones count as well.
size_t SpaceLength(std::string_view s) {
    if (s.empty()) return 0;
    // Past the end this reads 0, so a sequence cut off at the end of `s` matches no pattern below.
    const auto byte = [&](size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u; };
    const unsigned c = byte(0);
    if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
    if (c == 0xC2 && (byte(1) == 0x85 || byte(1) == 0xA0)) return 2;  // U+0085, U+00A0
    const unsigned b1 = byte(1), b2 = byte(2);
    if (c == 0xE1 && b1 == 0x9A && b2 == 0x80) return 3;  // U+1680
    if (c == 0xE2 && b1 == 0x80 && ((b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF))
        return 3;  // U+2000..U+200A, U+2028, U+2029, U+202F
    if (c == 0xE2 && b1 == 0x81 && b2 == 0x9F) return 3;  // U+205F
    if (c == 0xE3 && b1 == 0x80 && b2 == 0x80) return 3;  // U+3000
    return 0;
}

}  // namespace

std::vector<CsvColumn> CsvHeader::Named(std::string_view line) {
    std::vector<std::string_view> cells;
    CsvCells::Split(line, cells);
    std::vector<CsvColumn> columns;
    for (size_t position = 0; position < cells.size(); ++position) {
        std::string_view cell = cells[position];
        while (const size_t n = SpaceLength(cell)) cell.remove_prefix(n);
        // Cells A, #x, B give A at 0 and B at 2. An empty cell is no comment and yields a column
        // with an empty name.
        if (!cell.empty() && cell.front() == '#') continue;
        std::string name;
        while (!cell.empty()) {
            const size_t n = SpaceLength(cell);
            if (n == 0) name += cell.front();
            cell.remove_prefix(n == 0 ? 1 : n);
        }
        columns.push_back({std::move(name), position});
    }
    return columns;
}

std::vector<CsvColumn> CsvHeader::Parse(std::string_view line) {
    std::vector<CsvColumn> columns;
    for (CsvColumn& named : Named(line)) {
        bool replaced = false;
        for (CsvColumn& existing : columns)
            if (existing.name == named.name) {
                // For A, B, A the result is A at 2, then B at 1.
                existing.position = named.position;
                replaced = true;
            }
        if (!replaced) columns.push_back(std::move(named));
    }
    return columns;
}
