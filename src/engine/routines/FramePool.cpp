#include "engine/routines/FramePool.h"

#include <new>

#include "engine/core/BlockChunks.h"

namespace qm {
namespace {
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are pooled

void* NewChunk(std::size_t bytes) { return ::operator new(bytes); }

// One list per size class; a class that runs dry gets a chunk as large as everything it has so
// far (8 frames the first time), so a game whose routines keep reaching new numbers of waits at
// once allocates a handful of times, not once per new frame.
struct Pools {
    BlockChunks classes[kClasses];
    Pools() {
        for (std::size_t c = 0; c < kClasses; ++c) classes[c] = BlockChunks((c + 1) * kGranule, 8, &NewChunk);
    }
};

Pools& Get() {
    static Pools pools;
    return pools;
}

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }
}  // namespace

void* FramePool::Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    if (void* b = Get().classes[c].Take()) return b;
    throw std::bad_alloc();
}

void FramePool::Free(void* ptr, std::size_t size) noexcept {
    if (!ptr) return;
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(ptr);
        return;
    }
    Get().classes[c].Give(ptr);
}

std::size_t FramePool::PooledBlocks() {
    std::size_t idle = 0;
    for (const BlockChunks& c : Get().classes) idle += c.idle();
    return idle;
}

}  // namespace qm
