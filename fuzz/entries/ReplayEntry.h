#pragma once
// Feeds bytes to the replay reader (ReadReplay) twice: as they are, and with their last eight
// bytes replaced by the checksum of the rest, as if the file had been saved that way, so the
// fuzzer's changes reach the accepted result too rather than stopping at the checksum. A replay
// that reads is written (WriteReplay), read and written again: both writings must be the same.
#include <cstddef>
#include <cstdint>
#include <string>

namespace qm::fuzz {

struct ReplayOutcome {
    std::string error;             // ReadReplay's error for the bytes as they are; empty when they read
    std::string resealedError;     // the same with the checksum made to match
    bool rewriteReadsBack = true;  // false: a replay that read did not come back the same from its writing
};

ReplayOutcome FeedReplay(const uint8_t* data, size_t size);

}  // namespace qm::fuzz
