/*
 * Walks the content folder, sorts the files found and runs their relative paths and bytes through
 * one 64-bit FNV-1a hash.
 */
#include "app/ContentHash.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Files.h"

namespace {
void Add(uint64_t& h, const std::string& bytes) {
    for (unsigned char b : bytes) h = (h ^ b) * 0x100000001b3ULL;
}
}  // namespace

uint64_t ContentHash() {
    namespace fs = std::filesystem;
    const fs::path root = qm::Files::ContentFolder();
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    // Directory iteration has no fixed order, and the hash depends on order.
    std::sort(files.begin(), files.end());
    uint64_t h = 0xcbf29ce484222325ULL;
    for (const fs::path& file : files) {
        // The relative path makes the same content hash alike wherever the folder sits, and makes
        // a renamed file count as a change.
        Add(h, fs::relative(file, root, ec).generic_string());
        std::ifstream in(file, std::ios::binary);
        Add(h, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    return h;
}
