#pragma once
// The values each number column of the spec tables may hold, by what the game does with them.
// The game itself reads any number; the content checker holds every row to these ranges. Columns
// the game carries but never reads (FinishTime, Type, CrtRate, MobProb, ...) have no range, and
// the rules that depend on other rows (hero Index 1..6, chapter Index 1..N, the first row of a
// wave opening a spawn point, the last one setting the monster level) stay in ContentChecker.
#include <limits>
#include <span>
#include <string>

struct SpecRange {
    static constexpr double kNone = std::numeric_limits<double>::infinity();

    const char* column;
    double min;          // -kNone when there is no lower bound
    double max;          // kNone when there is no upper bound
    bool aboveMin;       // min itself is out of range
    const char* reason;  // what goes wrong outside the range

    bool Holds(double value) const;
    // "must be at least 0: ...", "must be above 0: ...", "must be 0..100: ..."
    std::string Describe() const;
};

class SpecRanges {
public:
    // The battle scene has four spawn points; a wave cannot open more (content/Resources/LocalSpec).
    static constexpr int kSpawnPoints = 4;

    static std::span<const SpecRange> Heroes();
    static std::span<const SpecRange> Monsters();
    static std::span<const SpecRange> Chapters();
};
