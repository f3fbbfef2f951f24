#pragma once
// Feeds bytes to the save database reader: they become the working copy (<data folder>/
// Quillmere.db, any journal beside it removed first), a DBManager is made in a fresh world as
// at start-up, its connection check runs, then the reads the game makes: each table whole (as
// numbers, or as text for the text table) and its first column alone. A read the file cannot answer throws
// SaveDatabaseError, which ends the action in the game and is counted here.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace qm::fuzz {

struct SaveDatabaseOutcome {
    std::string problem;  // DBManager::SaveProblem() after the check
    int reads = 0;        // reads that answered
    int failedReads = 0;  // reads that threw SaveDatabaseError
};

// `dataFolder` must exist; the working copy in it is replaced.
SaveDatabaseOutcome FeedSaveDatabase(const uint8_t* data, size_t size, const std::filesystem::path& dataFolder);

}  // namespace qm::fuzz
