#pragma once
// Free blocks of one size, carved from chunks. A list that runs dry gets a chunk as large as
// everything it has carved so far (`first` blocks the first time), so a user reaching new highs
// allocates a handful of times, not once per block. Blocks given back are reused and never
// freed; each chunk starts with a link to the one before it, which keeps them all reachable
// until the program ends. Memory only: callers construct what they put in a block. Blocks keep
// the source's alignment (16 bytes from malloc or operator new) as far as the block size does.
// Not thread-safe: a caller that shares one between threads locks round it.
#include <cstddef>

namespace qm {

class BlockChunks {
public:
    using Source = void* (*)(std::size_t bytes);  // where chunks come from; null when out of memory

    constexpr BlockChunks() = default;
    constexpr BlockChunks(std::size_t blockSize, std::size_t first, Source source)
        : size_(blockSize < sizeof(Free) ? sizeof(Free) : blockSize), first_(first), source_(source) {}

    // A block, or null when the source had none to give.
    void* Take() {
        if (!free_) Refill();
        Free* b = free_;
        if (b) {
            free_ = b->next;
            --idle_;
        }
        return b;
    }
    void Give(void* block) {
        auto* b = static_cast<Free*>(block);
        b->next = free_;
        free_ = b;
        ++idle_;
    }
    std::size_t idle() const { return idle_; }  // blocks waiting in the list

private:
    struct Free {
        Free* next;
    };
    struct Chunk {
        Chunk* previous;
    };
    static constexpr std::size_t kChunkHeader = 16;  // the link, padded to keep the alignment

    void Refill() {
        const std::size_t count = made_ < first_ ? first_ : made_;
        auto* chunk = static_cast<Chunk*>(source_(kChunkHeader + count * size_));
        if (!chunk) return;
        chunk->previous = chunks_;
        chunks_ = chunk;
        auto* blocks = reinterpret_cast<unsigned char*>(chunk) + kChunkHeader;
        for (std::size_t i = count; i-- > 0;) Give(blocks + i * size_);
        made_ += count;
    }

    std::size_t size_ = sizeof(Free);
    std::size_t first_ = 1;
    Source source_ = nullptr;
    Free* free_ = nullptr;
    Chunk* chunks_ = nullptr;
    std::size_t made_ = 0;
    std::size_t idle_ = 0;
};

}  // namespace qm
