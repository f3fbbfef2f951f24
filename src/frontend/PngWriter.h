#pragma once
// Writes RGBA pixels (rows top first) as a PNG file; logs and returns false on failure.
#include <cstdint>
#include <string>
#include <vector>

namespace qm {

class PngWriter {
public:
    static bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
};

}  // namespace qm
