// libFuzzer target: the save database reader (see fuzz/README.md). Each process works in a
// folder of its own, so parallel workers never share a working copy.
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "entries/SaveDatabaseEntry.h"

namespace {
const std::filesystem::path& DataFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "qm-fuzz-save-XXXXXX").string();
        return std::filesystem::path(::mkdtemp(pattern.data()));
    }();
    return folder;
}
}  // namespace

// Each read opens a connection, and each connection's lookaside buffer is a fresh 120 KB
// allocation that AddressSanitizer fills and quarantines on every input. Only this process goes
// without it; the game keeps SQLite's defaults.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sqlite3_config(SQLITE_CONFIG_LOOKASIDE, 0, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qm::fuzz::FeedSaveDatabase(data, size, DataFolder());
    return 0;
}
