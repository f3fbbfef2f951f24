#include "data/CsvCells.h"

namespace {

bool EndsCell(char c) { return c == ',' || c == '\r' || c == '\n'; }

// Length of the quoted cell starting at `start` (a quote), or 0 when the rule does not fit.
// The body is a run of non-quote characters and doubled quotes, taken greedily; the closing quote
// is the first lone quote after it. Running into the end of the line instead, the match falls back
// to the last doubled quote, whose first half then closes the cell (the body must stay non-empty).
size_t QuotedLength(std::string_view line, size_t start) {
    size_t lastPair = 0;
    size_t i = start + 1;
    while (i < line.size()) {
        if (line[i] != '"') {
            ++i;
        } else if (i + 1 < line.size() && line[i + 1] == '"') {
            lastPair = i;
            i += 2;
        } else {
            return i > start + 1 ? i + 1 - start : 0;
        }
    }
    return lastPair > start + 1 ? lastPair + 1 - start : 0;
}

}  // namespace

void CsvCells::Split(std::string_view line, std::vector<std::string_view>& cells) {
    cells.clear();
    size_t pos = 0;
    while (pos < line.size()) {
        const char c = line[pos];
        if (EndsCell(c)) {
            cells.push_back(line.substr(pos, 0));
            // The comma, when there is one, belongs to the empty cell; otherwise step over the
            // character the empty match stopped at.
            ++pos;
            continue;
        }
        size_t length = c == '"' ? QuotedLength(line, pos) : 0;
        if (length > 0) {
            cells.push_back(line.substr(pos + 1, length - 2));
        } else {
            length = 0;
            while (pos + length < line.size() && !EndsCell(line[pos + length])) ++length;
            cells.push_back(line.substr(pos, length));
        }
        pos += length;
        if (pos < line.size() && line[pos] == ',') ++pos;
    }
}
