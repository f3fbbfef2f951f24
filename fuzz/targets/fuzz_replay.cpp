// libFuzzer target: the replay reader (see fuzz/README.md). A replay that reads but does not
// survive being written and read again is a finding too.
#include <cstdlib>

#include "entries/ReplayEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!qm::fuzz::FeedReplay(data, size).rewriteReadsBack) std::abort();
    return 0;
}
