/*
 * Lists a folder's files in a stable order and reads a file whole, without text conversion.
 */
#include "support/FolderFiles.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace qm::test {

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    if (std::filesystem::exists(folder))
        for (const auto& e : std::filesystem::directory_iterator(folder))
            if (e.is_regular_file() && e.path().filename() != "README.md") files.push_back(e.path());
    // Directory iteration has no set order; sorting makes tests take the files alike on every
    // machine.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace qm::test
