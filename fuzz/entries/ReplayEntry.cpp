/*
 * Reads the input raw, then resealed, and carries only the resealed result into the write and
 * read-back comparison.
 */
#include "entries/ReplayEntry.h"

#include <cstring>
#include <span>
#include <vector>

#include "app/Replay.h"

namespace qm::fuzz {

ReplayOutcome FeedReplay(const uint8_t* data, size_t size) {
    constexpr size_t kChecksumSize = 8;
    ReplayOutcome out;
    const std::span<const uint8_t> bytes(data, size);
    out.error = ReadReplay(bytes).error;

    std::vector<uint8_t> resealed(bytes.begin(), bytes.end());
    // Under eight bytes there is no room for a seal, so the copy stays unchanged; with 20, the
    // first 12 are summed and the last 8 overwritten.
    if (resealed.size() >= kChecksumSize) {
        const uint64_t seal = ReplayChecksum(std::span(resealed).first(resealed.size() - kChecksumSize));
        std::memcpy(resealed.data() + resealed.size() - kChecksumSize, &seal, kChecksumSize);
    }
    const ReplayReadResult read = ReadReplay(resealed);
    out.resealedError = read.error;
    if (read.replay) {
        const std::vector<uint8_t> written = WriteReplay(*read.replay);
        const ReplayReadResult again = ReadReplay(written);
        // A failed second read gives false before its empty replay is dereferenced.
        out.rewriteReadsBack = again.replay && WriteReplay(*again.replay) == written;
    }
    return out;
}

}  // namespace qm::fuzz
