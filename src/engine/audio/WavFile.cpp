/*
 * Writes and reads WAV headers byte by byte in little-endian order, whatever the host's own order.
 * Write puts out a fixed 44-byte header and then the samples. ReadInfo walks the chunks until it
 * has both format and data size, and does not read the samples.
 */
#include "engine/audio/WavFile.h"

#include <cstring>
#include <fstream>

#include "engine/core/Log.h"

namespace qm {
namespace {
void Put32(std::ofstream& out, uint32_t v) {
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    out.write(reinterpret_cast<const char*>(b), 4);
}
void Put16(std::ofstream& out, uint16_t v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    out.write(reinterpret_cast<const char*>(b), 2);
}
uint32_t Get32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Get16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
}  // namespace

float WavFile::Info::Duration() const {
    // A frame is one sample for each channel. For 16-bit stereo it is 4 bytes, so 176400 data
    // bytes at 44100 Hz are 44100 frames, or 1 second. Zero or sub-byte formats give 0 instead of
    // a division by zero.
    const int frameBytes = channels * (bitsPerSample / 8);
    if (frameBytes <= 0 || sampleRate <= 0) return 0.f;
    return static_cast<float>(dataBytes / static_cast<uint32_t>(frameBytes)) / static_cast<float>(sampleRate);
}

bool WavFile::Write(const std::filesystem::path& file, const std::vector<int16_t>& samples, int sampleRate,
                    int channels) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        Log::Error("Cannot write WAV file " + file.string());
        return false;
    }
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk
    // with its header, 8 for the data chunk's header, then the samples.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, static_cast<uint16_t>(channels));
    Put32(out, static_cast<uint32_t>(sampleRate));
    // Bytes per second, then bytes per frame; the 2 is the size of a 16-bit sample.
    Put32(out, static_cast<uint32_t>(sampleRate * channels * 2));
    Put16(out, static_cast<uint16_t>(channels * 2));
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
    return static_cast<bool>(out);
}

std::optional<WavFile::Info> WavFile::ReadInfo(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Warning("WAV file not found: " + file.string());
        return std::nullopt;
    }
    unsigned char header[12];
    if (!in.read(reinterpret_cast<char*>(header), 12) || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0) {
        Log::Warning("Not a WAV file: " + file.string());
        return std::nullopt;
    }
    Info info;
    bool haveFormat = false;
    unsigned char chunk[8];
    while (in.read(reinterpret_cast<char*>(chunk), 8)) {
        const uint32_t size = Get32(chunk + 4);
        // A format chunk shorter than 16 bytes falls through to the last branch and is skipped,
        // leaving haveFormat false.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            unsigned char fmt[16];
            if (!in.read(reinterpret_cast<char*>(fmt), 16)) break;
            if (Get16(fmt) != 1) {
                Log::Warning("WAV file is not PCM: " + file.string());
                return std::nullopt;
            }
            // Offsets 8 and 12 hold the byte rate and frame size, which are not read because
            // Duration works from channels and bits.
            info.channels = Get16(fmt + 2);
            info.sampleRate = static_cast<int>(Get32(fmt + 4));
            info.bitsPerSample = Get16(fmt + 14);
            haveFormat = true;
            // Skips what is left of a longer format chunk, plus the pad byte after an odd size:
            // size 18 skips 2 bytes, and size 17 skips 1 + 1.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            info.dataBytes = size;
            // Data ahead of the format ends the search, and the file is reported as unusable.
            if (haveFormat) return info;
            break;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);  // chunks are padded to even sizes
        }
    }
    Log::Warning("WAV file has no format or data: " + file.string());
    return std::nullopt;
}

}  // namespace qm
