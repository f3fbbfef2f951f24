// libFuzzer target: the template and scene loader (see fuzz/README.md).
#include "entries/ContentEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qm::fuzz::FeedContent(data, size);
    return 0;
}
