#pragma once
// Feeds bytes to the spec table loader as the text of each of the three tables (heroes,
// monsters, chapters), the way the game reads them (stopping at the first error) and the way
// the content checker does (collecting every problem), then indexes what was read.
#include <cstddef>
#include <cstdint>

namespace qm::fuzz {

struct SpecTableOutcome {
    size_t records = 0;   // rows kept over the three tables, collecting mode
    size_t problems = 0;  // problems collected over the three tables
    int stops = 0;        // tables whose game-mode read stopped at an error
};

SpecTableOutcome FeedSpecTable(const uint8_t* data, size_t size);

}  // namespace qm::fuzz
