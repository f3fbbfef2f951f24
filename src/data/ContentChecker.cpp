#include "data/ContentChecker.h"

#include <map>
#include <string>
#include <unordered_map>

#include "data/ChapterSpec.h"
#include "data/HeroSpec.h"
#include "data/MonsterSpec.h"
#include "data/SpecTable.h"
#include "engine/core/Files.h"

namespace {

namespace fs = std::filesystem;

template <class R>
struct Loaded {
    std::string file;
    std::vector<R> rows;
    std::vector<int> lines;
    std::unordered_map<int, const R*> byIndex;
};

template <class R>
Loaded<R> Load(const fs::path& folder, const char* name, SpecReport& report) {
    Loaded<R> t;
    const fs::path path = folder / "Resources" / "LocalSpec" / (std::string(name) + ".csv");
    t.file = path.string();
    const auto text = qm::Files::ReadText(path);
    if (!text) {
        report.Error({t.file, 0, "", "", "is missing"});
        return t;
    }
    t.rows = SpecTable<R>::Read(text, t.file, report, &t.lines);
    if (t.rows.empty()) report.Error({t.file, 0, "", "", "has no data rows"});
    SpecTable<R>::Index(t.rows, t.byIndex, t.file, report, &t.lines);
    return t;
}

void CheckHeroes(const Loaded<HeroSpec>& heroes, SpecReport& report) {
    if (heroes.rows.empty()) return;
    for (size_t i = 0; i < heroes.rows.size(); ++i) {
        const HeroSpec& h = heroes.rows[i];
        if (h.Index < 1 || h.Index > 6)
            report.Error({heroes.file, heroes.lines[i], "Index", std::to_string(h.Index), "is not a hero index 1..6"});
        if (h.Name.empty()) report.Error({heroes.file, heroes.lines[i], "Name", "", "names no hero template"});
    }
    for (int index = 1; index <= 6; ++index)
        if (!heroes.byIndex.contains(index))
            report.Error({heroes.file, 0, "Index", std::to_string(index), "has no hero row"});
}

void CheckMonsters(const Loaded<MonsterSpec>& monsters, SpecReport& report) {
    for (size_t i = 0; i < monsters.rows.size(); ++i)
        if (monsters.rows[i].Name.empty())
            report.Error({monsters.file, monsters.lines[i], "Name", "", "names no monster template"});
}

void CheckChapter(const Loaded<ChapterSpec>& chapter, const Loaded<MonsterSpec>& monsters, SpecReport& report) {
    const auto& rows = chapter.rows;
    if (rows.empty()) return;
    const std::string& file = chapter.file;
    // First and last row of each wave, in file order.
    std::map<int, std::pair<size_t, size_t>> waves;
    for (size_t i = 0; i < rows.size(); ++i) {
        const ChapterSpec& r = rows[i];
        const int line = chapter.lines[i];
        if (r.Index != static_cast<int>(i) + 1)
            report.Error({file, line, "Index", std::to_string(r.Index),
                          "should be " + std::to_string(i + 1) + ": rows are numbered 1..N in file order"});
        if (r.Wave < 1) report.Error({file, line, "Wave", std::to_string(r.Wave), "waves are numbered from 1"});
        if (!monsters.rows.empty() && !monsters.byIndex.contains(r.MobIdx))
            report.Error({file, line, "MobIdx", std::to_string(r.MobIdx), "is not the Index of a monster row"});
        if (r.MobCnt < 0) report.Error({file, line, "MobCnt", std::to_string(r.MobCnt), "is negative"});
        if (r.Timer < 0) report.Error({file, line, "Timer", std::to_string(r.Timer), "is negative"});
        auto [it, added] = waves.try_emplace(r.Wave, i, i);
        if (!added) it->second.second = i;
    }
    const int lastWave = waves.rbegin()->first;
    for (int w = 1; w < lastWave; ++w)
        if (!waves.contains(w))
            report.Error({file, 0, "Wave", std::to_string(w), "has no rows, but later waves do"});
    if (rows.back().Wave != lastWave)
        report.Error({file, chapter.lines.back(), "Wave", std::to_string(rows.back().Wave),
                      "the last row must belong to the last wave (" + std::to_string(lastWave) +
                          "), or the chapter ends early"});
    for (const auto& [wave, firstLast] : waves) {
        const auto [first, last] = firstLast;
        if (rows[first].CristalCnt < 1)
            report.Error({file, chapter.lines[first], "CristalCnt", std::to_string(rows[first].CristalCnt),
                          "the first row of wave " + std::to_string(wave) + " must open at least one spawn point"});
        if (rows[last].MobLv < 1)
            report.Error({file, chapter.lines[last], "MobLv", std::to_string(rows[last].MobLv),
                          "the last row of wave " + std::to_string(wave) + " sets its monster level, at least 1"});
    }
}

}  // namespace

std::vector<SpecProblem> ContentChecker::Check(const fs::path& contentFolder) {
    SpecReport report(SpecReport::Mode::CollectAll);
    const auto heroes = Load<HeroSpec>(contentFolder, "HeroSpec", report);
    const auto monsters = Load<MonsterSpec>(contentFolder, "MonsterSpec", report);
    const auto chapter = Load<ChapterSpec>(contentFolder, "ChapterSpec", report);
    CheckHeroes(heroes, report);
    CheckMonsters(monsters, report);
    CheckChapter(chapter, monsters, report);
    return report.Problems();
}
