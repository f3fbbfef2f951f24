#include "data/ContentChecker.h"

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "data/ChapterSpec.h"
#include "data/CsvCells.h"
#include "data/CsvHeader.h"
#include "data/HeroSpec.h"
#include "data/MonsterSpec.h"
#include "data/SpecNumber.h"
#include "data/SpecRanges.h"
#include "data/SpecTable.h"
#include "engine/core/Files.h"

namespace {

namespace fs = std::filesystem;

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// One table as read by the game, plus what the checker needs to point into the file: the lines
// as written and every named header cell, repeats included.
template <class R>
struct Loaded {
    std::string file;
    std::vector<std::string> text;  // text[0] is line 1 (the header)
    std::vector<CsvColumn> header;
    std::vector<R> rows;
    std::vector<int> lines;  // line of each row
    std::unordered_map<int, const R*> byIndex;

    // 1-based cell of the column that fills `field` (the last of repeats), 0 when there is none.
    int CellOf(std::string_view field) const {
        int cell = 0;
        for (const CsvColumn& c : header)
            if (SameIgnoringCase(c.name, field)) cell = static_cast<int>(c.position) + 1;
        return cell;
    }
    // The text of row `row`'s cell `cell` (1-based), or null when the row is too short.
    std::optional<std::string_view> Text(size_t row, int cell) const {
        std::vector<std::string_view> cells;
        CsvCells::Split(text[lines[row] - 1], cells);
        if (cell < 1 || static_cast<size_t>(cell) > cells.size()) return std::nullopt;
        return cells[cell - 1];
    }
    // A problem in row `row`'s cell of `field`.
    SpecProblem At(size_t row, const char* field, std::string value, std::string message) const {
        return {file, lines[row], CellOf(field), field, std::move(value), std::move(message)};
    }
};

std::vector<std::string> SplitLines(std::string_view rest) {
    // As the game reads it: the byte-order mark is not part of the header, lines end at line feeds.
    if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);
    std::vector<std::string> lines;
    while (true) {
        const size_t lf = rest.find('\n');
        lines.emplace_back(rest.substr(0, lf));
        if (lf == std::string_view::npos) break;
        rest.remove_prefix(lf + 1);
    }
    return lines;
}

// Every field the record has is read by the game, so each needs its column, once.
template <class R>
void CheckHeader(const Loaded<R>& t, SpecReport& report) {
    for (const SpecField<R>& field : R::Fields())
        if (t.CellOf(field.name) == 0)
            report.Error({t.file, 1, 0, field.name, "", "is missing from the header"});
    // Blank header cells name nothing, so two of them are no repeat.
    for (size_t i = 0; i < t.header.size(); ++i)
        for (size_t j = 0; j < i && !t.header[i].name.empty(); ++j)
            if (SameIgnoringCase(t.header[i].name, t.header[j].name)) {
                report.Error({t.file, 1, static_cast<int>(t.header[i].position) + 1, t.header[i].name,
                              t.header[i].name,
                              "is named twice (first in cell " + std::to_string(t.header[j].position + 1) +
                                  "); only the later one is read"});
                break;
            }
}

// Cells that converted but hold a value the game cannot use, and text cells with bytes that are
// not printable (a trailing carriage return in a Name, for one, finds no template).
template <class R>
void CheckCells(const Loaded<R>& t, std::span<const SpecRange> ranges, SpecReport& report) {
    for (size_t row = 0; row < t.rows.size(); ++row) {
        for (const SpecRange& range : ranges) {
            const auto text = t.Text(row, t.CellOf(range.column));
            float value = 0;
            // A missing column, a short row or a cell that does not convert is reported already.
            if (!text || !SpecNumber::ToFloat(*text, value) || range.Holds(value)) continue;
            report.Error(t.At(row, range.column, std::string(*text), range.Describe()));
        }
        for (const SpecField<R>& field : R::Fields()) {
            if (!std::holds_alternative<std::string R::*>(field.member)) continue;
            const auto text = t.Text(row, t.CellOf(field.name));
            if (text && SpecProblem::HasUnprintable(std::string(*text)))
                report.Error(t.At(row, field.name, std::string(*text), "holds a character that is not printable"));
        }
    }
}

template <class R>
Loaded<R> Load(const fs::path& folder, const char* name, std::span<const SpecRange> ranges, SpecReport& report) {
    Loaded<R> t;
    const fs::path path = folder / "Resources" / "LocalSpec" / (std::string(name) + ".csv");
    t.file = path.string();
    const auto text = qm::Files::ReadText(path);
    if (!text) {
        report.Error({t.file, 0, 0, "", "", "is missing"});
        return t;
    }
    t.text = SplitLines(*text);
    t.header = CsvHeader::Named(t.text.front());
    CheckHeader(t, report);
    t.rows = SpecTable<R>::Read(text, t.file, report, &t.lines);
    if (t.rows.empty()) report.Error({t.file, 0, 0, "", "", "has no data rows"});
    SpecTable<R>::Index(t.rows, t.byIndex, t.file, report, &t.lines, t.CellOf("Index"));
    CheckCells(t, ranges, report);
    return t;
}

void CheckHeroes(const Loaded<HeroSpec>& heroes, SpecReport& report) {
    if (heroes.rows.empty()) return;
    for (size_t i = 0; i < heroes.rows.size(); ++i) {
        const HeroSpec& h = heroes.rows[i];
        if (h.Index < 1 || h.Index > 6)
            report.Error(heroes.At(i, "Index", std::to_string(h.Index), "is not a hero index 1..6"));
        if (h.Name.empty()) report.Error(heroes.At(i, "Name", "", "names no hero template"));
    }
    for (int index = 1; index <= 6; ++index)
        if (!heroes.byIndex.contains(index))
            report.Error({heroes.file, 0, 0, "Index", std::to_string(index), "has no hero row"});
}

void CheckMonsters(const Loaded<MonsterSpec>& monsters, SpecReport& report) {
    for (size_t i = 0; i < monsters.rows.size(); ++i)
        if (monsters.rows[i].Name.empty()) report.Error(monsters.At(i, "Name", "", "names no monster template"));
}

void CheckChapter(const Loaded<ChapterSpec>& chapter, const Loaded<MonsterSpec>& monsters, SpecReport& report) {
    const auto& rows = chapter.rows;
    if (rows.empty()) return;
    const std::string& file = chapter.file;
    // First and last row of each wave, in file order.
    std::map<int, std::pair<size_t, size_t>> waves;
    for (size_t i = 0; i < rows.size(); ++i) {
        const ChapterSpec& r = rows[i];
        if (r.Index != static_cast<int>(i) + 1)
            report.Error(chapter.At(i, "Index", std::to_string(r.Index),
                                    "should be " + std::to_string(i + 1) + ": rows are numbered 1..N in file order"));
        if (!monsters.rows.empty() && !monsters.byIndex.contains(r.MobIdx))
            report.Error(chapter.At(i, "MobIdx", std::to_string(r.MobIdx), "is not the Index of a monster row"));
        auto [it, added] = waves.try_emplace(r.Wave, i, i);
        if (!added) it->second.second = i;
    }
    const int lastWave = waves.rbegin()->first;
    for (int w = 1; w < lastWave; ++w)
        if (!waves.contains(w))
            report.Error({file, 0, 0, "Wave", std::to_string(w), "has no rows, but later waves do"});
    if (rows.back().Wave != lastWave)
        report.Error(chapter.At(rows.size() - 1, "Wave", std::to_string(rows.back().Wave),
                                "the last row must belong to the last wave (" + std::to_string(lastWave) +
                                    "), or the chapter ends early"));
    for (const auto& [wave, firstLast] : waves) {
        const auto [first, last] = firstLast;
        if (rows[first].CristalCnt < 1)
            report.Error(chapter.At(first, "CristalCnt", std::to_string(rows[first].CristalCnt),
                                    "the first row of wave " + std::to_string(wave) +
                                        " must open at least one spawn point"));
        if (rows[last].MobLv < 1)
            report.Error(chapter.At(last, "MobLv", std::to_string(rows[last].MobLv),
                                    "the last row of wave " + std::to_string(wave) +
                                        " sets its monster level, at least 1"));
    }
}

}  // namespace

std::vector<SpecProblem> ContentChecker::Check(const fs::path& contentFolder) {
    SpecReport report(SpecReport::Mode::CollectAll);
    const auto heroes = Load<HeroSpec>(contentFolder, "HeroSpec", SpecRanges::Heroes(), report);
    const auto monsters = Load<MonsterSpec>(contentFolder, "MonsterSpec", SpecRanges::Monsters(), report);
    const auto chapter = Load<ChapterSpec>(contentFolder, "ChapterSpec", SpecRanges::Chapters(), report);
    CheckHeroes(heroes, report);
    CheckMonsters(monsters, report);
    CheckChapter(chapter, monsters, report);
    return report.Problems();
}
