#pragma once
// The allocator the status-effect factory makes its effects with (std::allocate_shared): a block
// given back when an effect's last owner lets go is kept on a free list of its type and handed
// to the next effect of that type. Effects end and are made again all through a battle (every
// ice shard's slow, every freeze), so once each kind has been seen at its highest count nothing
// is allocated for them. The objects themselves are constructed fresh each time; only memory is
// reused. The blocks stay for the life of the program. Not thread-safe: the game runs on one
// thread.
#include <cstddef>
#include <new>

#include "engine/core/BlockChunks.h"

template <class T>
class StateEffectAllocator {
public:
    using value_type = T;

    StateEffectAllocator() = default;
    template <class U>
    StateEffectAllocator(const StateEffectAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n != 1) return static_cast<T*>(::operator new(n * sizeof(T)));
        void* b = blocks_.Take();
        if (!b) throw std::bad_alloc();
        return static_cast<T*>(b);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n != 1) {
            ::operator delete(p);
            return;
        }
        blocks_.Give(p);
    }

    template <class U>
    bool operator==(const StateEffectAllocator<U>&) const noexcept {
        return true;
    }

private:
    static void* NewChunk(std::size_t bytes) { return ::operator new(bytes); }
    // Blocks of a T's size, rounded up to its alignment, in chunks: 8 the first time.
    static constexpr std::size_t kBlock = (sizeof(T) + alignof(T) - 1) / alignof(T) * alignof(T);
    static inline qm::BlockChunks blocks_{kBlock, 8, &NewChunk};
};
