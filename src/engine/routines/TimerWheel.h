#pragma once
// Timed waits of one clock, in a wheel of buckets 1/128 s wide: a wait goes into the bucket of
// its wake time; each frame only the buckets the clock passed are read. Waits longer than a turn of
// the wheel (8 s) stay in their bucket until their turn comes.
// Every bucket is a list threaded through one shared store of entries, with a free list: the store
// grows only when more routines wait at once than ever before, so a steady game stops allocating
// here as soon as its busiest moment has passed, whichever buckets its waits fall into. (Buckets of
// their own, each grown to its own record, kept finding new records in one or another of the
// thousand buckets, turn after turn.)
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qm {

class TimerWheel {
public:
    struct Entry {
        double wake;
        void* address;  // the waiting coroutine frame
        uint32_t record;
        uint32_t generation;
    };

    void Add(const Entry& e);
    // Calls due(entry) for every entry whose wake time is at or before `now`, bucket by bucket and
    // in the order they were added within a bucket; entries added meanwhile wait for a later call.
    template <class F>
    void Advance(double now, F&& due);
    std::size_t Size() const { return size_; }
    // Entries the store can hold without allocating, for tests and the overlay.
    std::size_t Reserved() const { return nodes_.capacity(); }

private:
    static constexpr uint32_t kNone = UINT32_MAX;
    static constexpr int kBuckets = 1024;
    static constexpr double kBucketWidth = 1.0 / 128.0;
    static constexpr double kEpsilon = 1e-5;
    static constexpr std::size_t kFirstCapacity = 64;
    static long long TickOf(double t) { return static_cast<long long>(t / kBucketWidth); }

    struct Node {
        Entry entry;
        uint32_t next;
    };
    struct Bucket {
        uint32_t head = kNone;
        uint32_t tail = kNone;
    };
    uint32_t Take(const Entry& e);
    void Release(uint32_t node) {
        nodes_[node].next = free_;
        free_ = node;
    }

    std::array<Bucket, kBuckets> buckets_{};
    std::vector<Node> nodes_;
    uint32_t free_ = kNone;
    long long lastTick_ = -1;  // buckets up to this tick are done
    std::size_t size_ = 0;
};

template <class F>
void TimerWheel::Advance(double now, F&& due) {
    const long long nowTick = TickOf(now + kEpsilon);
    long long from = lastTick_ + 1;
    if (nowTick - from >= kBuckets) from = nowTick - kBuckets + 1;  // a jump past a whole turn
    for (long long tick = from; tick <= nowTick; ++tick) {
        Bucket& bucket = buckets_[static_cast<std::size_t>(tick % kBuckets)];
        const uint32_t last = bucket.tail;  // entries added while running come after it, for later
        uint32_t prev = kNone;
        for (uint32_t node = bucket.head; node != kNone;) {
            // `due` may add entries (and move the store): read what is needed before calling it.
            const Entry e = nodes_[node].entry;
            const uint32_t next = nodes_[node].next;
            const bool isLast = node == last;
            // Frames are scattered in memory: ask for the next one while this one runs.
            if (!isLast && next != kNone) __builtin_prefetch(nodes_[next].entry.address);
            if (e.wake <= now + kEpsilon) {
                if (prev == kNone) bucket.head = next;
                else nodes_[prev].next = next;
                if (bucket.tail == node) bucket.tail = prev;
                Release(node);
                --size_;
                due(e);  // may add entries to this very bucket, after its tail
            } else {
                prev = node;
            }
            if (isLast) break;
            node = next;
        }
    }
    // The current bucket may still hold waits due later in it: read it again next time.
    lastTick_ = nowTick - 1;
}

}  // namespace qm
