#pragma once
// Reads one spec table into records of R (a class with a static Fields() table) and indexes them.
// Lines are split at line feeds only, so a carriage return stays at the end of its line; lines of
// zero characters are skipped; the first line is the header (CsvHeader). For each column, in
// header order, a row's cell at the column's position fills the field of that name (ignoring
// case); a row too short for a column is warned about and the row keeps what it has. A record is
// kept if any of its cells filled a field. A number cell that does not convert is an error; for a
// whole-number field a cell such as "1.5" is reported as not a whole number.
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "data/CsvCells.h"
#include "data/CsvHeader.h"
#include "data/SpecNumber.h"
#include "data/SpecReport.h"

template <class R>
class SpecTable {
public:
    // `lines`, when given, receives the line number of each record.
    static std::vector<R> Read(const std::optional<std::string>& text, const std::string& file, SpecReport& report,
                               std::vector<int>* lines = nullptr) {
        std::vector<R> records;
        if (!text) return records;
        std::string_view rest = *text;
        // The resource is UTF-8 text; its byte-order mark is part of the encoding, not of the header.
        if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);

        std::vector<CsvColumn> columns;
        std::vector<const SpecField<R>*> fields;
        std::vector<std::string_view> cells;
        for (int lineNo = 1; !rest.empty() || lineNo == 1; ++lineNo) {
            const size_t lf = rest.find('\n');
            const std::string_view line = rest.substr(0, lf);
            rest = lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);
            if (lineNo == 1) {
                columns = CsvHeader::Parse(line);
                for (const CsvColumn& c : columns) fields.push_back(SpecField<R>::Find(R::Fields(), c.name));
                continue;
            }
            if (line.empty()) continue;
            CsvCells::Split(line, cells);
            R record{};
            bool assigned = false;
            for (size_t i = 0; i < columns.size(); ++i) {
                if (columns[i].position >= cells.size()) {
                    // A header ending in a carriage return names an empty last column.
                    const std::string column = columns[i].name.empty()
                                                   ? "(unnamed, cell " + std::to_string(columns[i].position + 1) + ")"
                                                   : columns[i].name;
                    report.Warning({file, lineNo, static_cast<int>(columns[i].position) + 1, column, std::string(line),
                                    "has not enough fields"});
                    continue;
                }
                if (!fields[i]) continue;
                const std::string_view cell = cells[columns[i].position];
                if (const char* problem = Assign(record, *fields[i], cell)) {
                    report.Error({file, lineNo, static_cast<int>(columns[i].position) + 1, columns[i].name,
                                  std::string(cell), problem});
                } else {
                    assigned = true;
                }
            }
            if (!assigned) continue;
            records.push_back(std::move(record));
            if (lines) lines->push_back(lineNo);
        }
        return records;
    }

    // Adds every record under its Index, in list order. A repeated Index is an error; with the
    // game's report the map then holds the records before it. `indexCell` (1-based) places the
    // problem in its line when `lines` is given.
    static void Index(const std::vector<R>& records, std::unordered_map<int, const R*>& map, const std::string& file,
                      SpecReport& report, const std::vector<int>* lines = nullptr, int indexCell = 0) {
        map.clear();
        for (size_t i = 0; i < records.size(); ++i) {
            if (!map.emplace(records[i].Index, &records[i]).second) {
                report.Error({file, lines ? (*lines)[i] : 0, lines ? indexCell : 0, "Index",
                              std::to_string(records[i].Index), "occurs twice in the table"});
            }
        }
    }

private:
    // Fills the field from the cell; what is wrong with the cell when it does not convert.
    static const char* Assign(R& record, const SpecField<R>& field, std::string_view cell) {
        return std::visit(
            [&](auto member) -> const char* {
                auto& target = record.*member;
                using T = std::remove_reference_t<decltype(target)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    target.assign(cell);
                    return nullptr;
                } else if constexpr (std::is_same_v<T, int>) {
                    if (SpecNumber::ToInt(cell, target)) return nullptr;
                    // "1.5" in a count is a number all the same; saying so points at the real mistake.
                    float asFloat = 0;
                    const bool fraction = SpecNumber::ToFloat(cell, asFloat) && asFloat != std::trunc(asFloat);
                    return fraction ? "is not a whole number" : "does not convert to a number";
                } else {
                    return SpecNumber::ToFloat(cell, target) ? nullptr : "does not convert to a number";
                }
            },
            field.member);
    }
};
