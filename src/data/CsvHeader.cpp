#include "data/CsvHeader.h"

#include "data/CsvCells.h"

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
}  // namespace

std::vector<CsvColumn> CsvHeader::Parse(std::string_view line) {
    std::vector<std::string_view> cells;
    CsvCells::Split(line, cells);
    std::vector<CsvColumn> columns;
    for (size_t position = 0; position < cells.size(); ++position) {
        std::string_view cell = cells[position];
        while (!cell.empty() && IsSpace(cell.front())) cell.remove_prefix(1);
        if (!cell.empty() && cell.front() == '#') continue;
        std::string name;
        for (char c : cell)
            if (!IsSpace(c)) name += c;
        bool replaced = false;
        for (CsvColumn& existing : columns)
            if (existing.name == name) {
                existing.position = position;
                replaced = true;
            }
        if (!replaced) columns.push_back({std::move(name), position});
    }
    return columns;
}
