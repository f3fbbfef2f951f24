#pragma once
// Size-class free lists for coroutine frames. Frames are returned to their class and reused, so a
// game that keeps starting the same routines stops allocating once warm. A class that runs dry is
// refilled with a chunk of blocks that doubles what the class has, so more routines waiting at
// once than ever before rarely means an allocation. Chunks are kept until the program ends. Not
// thread-safe: the game runs on one thread.
#include <cstddef>

namespace qm {

class FramePool {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* p, std::size_t size) noexcept;
    static std::size_t PooledBlocks();  // blocks held for reuse, for tests and the overlay
};

}  // namespace qm
