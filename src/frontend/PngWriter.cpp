/*
 * Checks that the buffer covers the whole image before stb_image_write reads it, and logs the path
 * on either failure.
 */
#include "frontend/PngWriter.h"

#include <stb/stb_image_write.h>

#include "engine/core/Log.h"

namespace qm {

bool PngWriter::Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // The factors are widened before multiplying so a large image cannot overflow int; 2 x 2
    // pixels need 16 bytes.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::Error("screenshot: no pixels to write to " + path);
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Error("screenshot: could not write " + path);
        return false;
    }
    return true;
}

}  // namespace qm
