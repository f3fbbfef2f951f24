#pragma once
// Reads one spec table into records of R (a class with a static Fields() table) and indexes them.
// Lines are split at line feeds only, so a carriage return stays at the end of its line; lines of
// zero characters are skipped; the first line is the header (CsvHeader). For each column, in
// header order, a row's cell at the column's position fills the field of that name (ignoring
// case); a row too short for a column is warned about and the row keeps what it has. A record is
// kept if any of its cells filled a field.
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
                    report.Warning({file, lineNo, column, std::string(line), "has not enough fields"});
                    continue;
                }
                if (!fields[i]) continue;
                const std::string_view cell = cells[columns[i].position];
                if (Assign(record, *fields[i], cell)) {
                    assigned = true;
                } else {
                    report.Error({file, lineNo, columns[i].name, std::string(cell), "does not convert to a number"});
                }
            }
            if (!assigned) continue;
            records.push_back(std::move(record));
            if (lines) lines->push_back(lineNo);
        }
        return records;
    }

    // Adds every record under its Index, in list order. A repeated Index is an error; with the
    // game's report the map then holds the records before it.
    static void Index(const std::vector<R>& records, std::unordered_map<int, const R*>& map, const std::string& file,
                      SpecReport& report, const std::vector<int>* lines = nullptr) {
        map.clear();
        for (size_t i = 0; i < records.size(); ++i) {
            if (!map.emplace(records[i].Index, &records[i]).second) {
                report.Error({file, lines ? (*lines)[i] : 0, "Index", std::to_string(records[i].Index),
                              "occurs twice in the table"});
            }
        }
    }

private:
    static bool Assign(R& record, const SpecField<R>& field, std::string_view cell) {
        return std::visit(
            [&](auto member) {
                auto& target = record.*member;
                using T = std::remove_reference_t<decltype(target)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    target.assign(cell);
                    return true;
                } else if constexpr (std::is_same_v<T, int>) {
                    return SpecNumber::ToInt(cell, target);
                } else {
                    return SpecNumber::ToFloat(cell, target);
                }
            },
            field.member);
    }
};
