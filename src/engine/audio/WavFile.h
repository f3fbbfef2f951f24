#pragma once
// The little of WAV the game needs: writing 16-bit PCM (the clip synthesiser) and reading a
// file's format and length (the null device's clip lengths).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace qm {

class WavFile {
public:
    struct Info {
        int channels = 0;
        int sampleRate = 0;
        int bitsPerSample = 0;
        uint32_t dataBytes = 0;
        float Duration() const;
    };

    // Interleaved samples when channels > 1. False (logged) when the file cannot be written.
    static bool Write(const std::filesystem::path& file, const std::vector<int16_t>& samples, int sampleRate,
                      int channels = 1);
    // Empty (logged) when the file is missing or not a PCM WAV.
    static std::optional<Info> ReadInfo(const std::filesystem::path& file);
};

}  // namespace qm
