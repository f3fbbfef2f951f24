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

template <class T>
class StateEffectAllocator {
public:
    using value_type = T;

    StateEffectAllocator() = default;
    template <class U>
    StateEffectAllocator(const StateEffectAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n != 1) return static_cast<T*>(::operator new(n * sizeof(T)));
        if (!free_) Refill();
        Block* b = free_;
        free_ = b->next;
        return reinterpret_cast<T*>(b);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n != 1) {
            ::operator delete(p);
            return;
        }
        auto* b = reinterpret_cast<Block*>(p);
        b->next = free_;
        free_ = b;
    }

    template <class U>
    bool operator==(const StateEffectAllocator<U>&) const noexcept {
        return true;
    }

private:
    // Large enough for a T (the shared owner's block) and for the link while it is free.
    union Block {
        Block* next;
        alignas(T) unsigned char storage[sizeof(T)];
    };
    // Blocks come in chunks, each as large as all made before it (8 the first time), so a battle
    // whose effects keep reaching new highs allocates a handful of times, not once per new high.
    // Each chunk starts with the link to the one made before it, which keeps them all reachable.
    struct Chunk {
        Chunk* previous;
    };
    static constexpr std::size_t kFirstChunk = 8;
    static constexpr std::size_t kBlocksAt = (sizeof(Chunk) + alignof(Block) - 1) / alignof(Block) * alignof(Block);
    static void Refill() {
        const std::size_t count = made_ < kFirstChunk ? kFirstChunk : made_;
        auto* chunk = static_cast<Chunk*>(::operator new(kBlocksAt + count * sizeof(Block)));
        chunk->previous = chunks_;
        chunks_ = chunk;
        auto* blocks = reinterpret_cast<Block*>(reinterpret_cast<unsigned char*>(chunk) + kBlocksAt);
        for (std::size_t i = count; i-- > 0;) {
            blocks[i].next = free_;
            free_ = &blocks[i];
        }
        made_ += count;
    }
    static inline Block* free_ = nullptr;
    static inline Chunk* chunks_ = nullptr;
    static inline std::size_t made_ = 0;
};
