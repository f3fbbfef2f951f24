/*
 * Runs one text through three record types in turn, adding each one's counts to a shared
 * SpecTableOutcome. Each type is read and indexed twice, with a fresh report, records and map per
 * pass, so nothing carries over between modes.
 */
#include "entries/SpecTableEntry.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/ChapterSpec.h"
#include "data/HeroSpec.h"
#include "data/MonsterSpec.h"
#include "data/SpecLoadError.h"
#include "data/SpecTable.h"

namespace qm::fuzz {
namespace {

template <class R>
void Feed(const std::optional<std::string>& text, const char* file, SpecTableOutcome& out) {
    {
        SpecReport report(SpecReport::Mode::CollectAll);
        std::vector<int> lines;
        const std::vector<R> records = SpecTable<R>::Read(text, file, report, &lines);
        std::unordered_map<int, const R*> map;
        SpecTable<R>::Index(records, map, file, report, &lines, 1);
        out.records += records.size();
        out.problems += report.Problems().size();
    }
    // A SpecLoadError from Read or from Index ends the pass alike, so a table adds at most 1 to
    // stops, and an input at most 3.
    try {
        SpecReport report(SpecReport::Mode::StopAtError);
        const std::vector<R> records = SpecTable<R>::Read(text, file, report);
        std::unordered_map<int, const R*> map;
        SpecTable<R>::Index(records, map, file, report);
    } catch (const SpecLoadError&) {
        ++out.stops;  // the game's way of refusing a bad table
    }
}

}  // namespace

SpecTableOutcome FeedSpecTable(const uint8_t* data, size_t size) {
    // Built in place, so zero bytes still give a present, empty text rather than no text.
    const std::optional<std::string> text(std::in_place, reinterpret_cast<const char*>(data), size);
    SpecTableOutcome out;
    Feed<HeroSpec>(text, "LocalSpec/HeroSpec", out);
    Feed<MonsterSpec>(text, "LocalSpec/MonsterSpec", out);
    Feed<ChapterSpec>(text, "LocalSpec/ChapterSpec", out);
    return out;
}

}  // namespace qm::fuzz
