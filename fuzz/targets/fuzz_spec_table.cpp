// libFuzzer target: the spec table loader (see fuzz/README.md).
#include "entries/SpecTableEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qm::fuzz::FeedSpecTable(data, size);
    return 0;
}
