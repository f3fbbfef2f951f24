#pragma once
// Reading the files kept beside the tests (seed corpora, regression inputs).
#include <cstdint>
#include <filesystem>
#include <vector>

namespace qm::test {

// The regular files of `folder` but its README.md, sorted by name; none when it does not exist.
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder);

// The whole file, as bytes.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);

}  // namespace qm::test
