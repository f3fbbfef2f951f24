#pragma once
// Checks the spec tables of a content folder the way the game reads them, but lists every
// problem instead of stopping at the first, each at its file, line and cell: a column of the
// record missing from the header or named twice, cells that do not convert (or hold a fraction
// where a whole number is read), values outside SpecRanges, text cells with bytes that are not
// printable, short rows, a repeated Index, missing or empty tables, hero rows other than 1..6,
// and what the wave director relies on in the chapter table (Index 1..N in file order, waves
// 1..last without gaps, the last row in the last wave, every MobIdx a monster row, open spawn
// points and monster level of each wave).
#include <filesystem>
#include <vector>

#include "data/SpecProblem.h"

class ContentChecker {
public:
    static std::vector<SpecProblem> Check(const std::filesystem::path& contentFolder);
};
