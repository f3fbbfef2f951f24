#include "engine/routines/FramePool.h"

#include <new>
#include <vector>

namespace qm {
namespace {
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are pooled

struct FreeBlock {
    FreeBlock* next;
};

struct Pools {
    FreeBlock* heads[kClasses] = {};
    std::size_t pooled = 0;
    ~Pools() {
        for (auto*& head : heads) {
            while (head) {
                FreeBlock* next = head->next;
                ::operator delete(head);
                head = next;
            }
        }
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
    Pools& p = Get();
    if (FreeBlock* b = p.heads[c]) {
        p.heads[c] = b->next;
        --p.pooled;
        return b;
    }
    return ::operator new((c + 1) * kGranule);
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
