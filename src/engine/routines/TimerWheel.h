#pragma once
// Timed waits of one clock, in a wheel of buckets 1/128 s wide: a wait goes into the bucket of
// its wake time; each frame only the buckets the clock passed are read. Waits longer than a turn of
// the wheel (8 s) stay in their bucket until their turn comes. Buckets keep their capacity, so a
// steady game does not allocate here. The first timed wait gives every bucket room for a few; a
// bucket that must grow beyond that takes at once the largest capacity any bucket has needed:
// loads differ from bucket to bucket and from turn to turn, and buckets grown one by one to their
// own records would keep allocating, turn after turn, in one bucket or another of the thousand.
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

    TimerWheel();
    void Add(const Entry& e) {
        std::vector<Entry>& bucket = buckets_[static_cast<std::size_t>(TickOf(e.wake) % kBuckets)];
        if (bucket.size() == bucket.capacity()) Grow(bucket);
        bucket.push_back(e);
        ++size_;
    }
    // Calls due(entry) for every entry whose wake time is at or before `now`, in bucket order;
    // entries added meanwhile wait for a later call. Returns nothing; `due` decides what to do.
    template <class F>
    void Advance(double now, F&& due);
    std::size_t Size() const { return size_; }
    // Entries the buckets can hold together without allocating, for tests and the overlay.
    std::size_t Reserved() const;

private:
    static constexpr int kBuckets = 1024;
    static constexpr double kBucketWidth = 1.0 / 128.0;
    static constexpr double kEpsilon = 1e-5;
    static constexpr std::size_t kPrefetch = 4;
    static constexpr std::size_t kFirstCapacity = 4;
    static long long TickOf(double t) { return static_cast<long long>(t / kBucketWidth); }
    void Grow(std::vector<Entry>& bucket);

    std::vector<std::vector<Entry>> buckets_;
    long long lastTick_ = -1;  // buckets up to this tick are done
    std::size_t size_ = 0;
    std::size_t peakCapacity_ = 0;  // the largest capacity a bucket was given
};

template <class F>
void TimerWheel::Advance(double now, F&& due) {
    const long long nowTick = TickOf(now + kEpsilon);
    long long from = lastTick_ + 1;
    if (nowTick - from >= kBuckets) from = nowTick - kBuckets + 1;  // a jump past a whole turn
    for (long long tick = from; tick <= nowTick; ++tick) {
        std::vector<Entry>& bucket = buckets_[static_cast<std::size_t>(tick % kBuckets)];
        const std::size_t count = bucket.size();  // entries added while running wait for later
        std::size_t keep = 0;
        for (std::size_t i = 0; i < count; ++i) {
            // Frames are scattered in memory: ask for the next ones while this one runs.
            if (i + kPrefetch < count) __builtin_prefetch(bucket[i + kPrefetch].address);
            const Entry e = bucket[i];
            if (e.wake <= now + kEpsilon) {
                --size_;
                due(e);  // may add entries to this very bucket (past `count`)
            } else {
                bucket[keep++] = e;
            }
        }
        // Keep what is not due yet plus anything added during this pass.
        bucket.erase(bucket.begin() + static_cast<std::ptrdiff_t>(keep),
                     bucket.begin() + static_cast<std::ptrdiff_t>(count));
    }
    // The current bucket may still hold waits due later in it: read it again next time.
    lastTick_ = nowTick - 1;
}

}  // namespace qm
