// libFuzzer target: the save database reader (see fuzz/README.md). Each process works in a
// folder of its own, so parallel workers never share a working copy.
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qm::fuzz::FeedSaveDatabase(data, size, DataFolder());
    return 0;
}
