/*
 * Finds clip files and remembers their lengths, reading a file's header on the first successful
 * request for its name.
 */
#include "engine/audio/ClipCatalog.h"

#include "engine/audio/WavFile.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace qm {

std::optional<std::filesystem::path> ClipCatalog::Find(std::string_view clip) {
    return Files::FindContent("audio/" + std::string(clip) + ".wav");
}

std::optional<float> ClipCatalog::Length(std::string_view clip) {
    if (auto it = lengths_.find(clip); it != lengths_.end()) return it->second;
    const auto file = Find(clip);
    if (!file) {
        Log::Warning("Audio clip '" + std::string(clip) + "' not found (audio/" + std::string(clip) + ".wav)");
        return std::nullopt;
    }
    const auto info = WavFile::ReadInfo(*file);
    if (!info) return std::nullopt;
    // Only successes are stored: a missing or unreadable clip is tried, and logged, again on each
    // request.
    lengths_.emplace(std::string(clip), info->Duration());
    return info->Duration();
}

}  // namespace qm
