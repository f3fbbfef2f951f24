#include "engine/routines/FramePool.h"

#include <new>
#include <vector>

namespace qm {
namespace {
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are pooled
constexpr std::size_t kFirstChunk = 8;  // blocks in a class's first chunk

struct FreeBlock {
    FreeBlock* next;
};

struct Pools {
    FreeBlock* heads[kClasses] = {};
    std::size_t made[kClasses] = {};  // blocks of each class carved so far
    std::size_t pooled = 0;
    std::vector<void*> chunks;
    ~Pools() {
        for (void* chunk : chunks) ::operator delete(chunk);
    }
};

Pools& Get() {
    static Pools pools;
    return pools;
}

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

// A class that runs dry gets a chunk as large as everything it has so far, so a game whose
// routines keep reaching new numbers of waits at once allocates a handful of times, not once
// per new frame.
void Refill(Pools& p, std::size_t c) {
    const std::size_t blockSize = (c + 1) * kGranule;
    const std::size_t count = p.made[c] < kFirstChunk ? kFirstChunk : p.made[c];
    auto* chunk = static_cast<char*>(::operator new(blockSize * count));
    p.chunks.push_back(chunk);
    for (std::size_t i = count; i-- > 0;) {
        auto* b = reinterpret_cast<FreeBlock*>(chunk + i * blockSize);
        b->next = p.heads[c];
        p.heads[c] = b;
    }
    p.made[c] += count;
    p.pooled += count;
}
}  // namespace

void* FramePool::Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    Pools& p = Get();
    if (!p.heads[c]) Refill(p, c);
    FreeBlock* b = p.heads[c];
    p.heads[c] = b->next;
    --p.pooled;
    return b;
}

void FramePool::Free(void* ptr, std::size_t size) noexcept {
    if (!ptr) return;
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(ptr);
        return;
    }
    Pools& p = Get();
    auto* b = static_cast<FreeBlock*>(ptr);
    b->next = p.heads[c];
    p.heads[c] = b;
    ++p.pooled;
}

std::size_t FramePool::PooledBlocks() { return Get().pooled; }

}  // namespace qm
