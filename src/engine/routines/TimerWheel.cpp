#include "engine/routines/TimerWheel.h"

#include <algorithm>

namespace qm {

TimerWheel::TimerWheel() : buckets_(kBuckets) {}

void TimerWheel::Grow(std::vector<Entry>& bucket) {
    if (peakCapacity_ == 0) {
        // The first timed wait makes room in every bucket: a few waits a second land in buckets
        // never used before for many turns of the wheel.
        for (std::vector<Entry>& b : buckets_) b.reserve(kFirstCapacity);
        peakCapacity_ = kFirstCapacity;
        if (bucket.size() < bucket.capacity()) return;
    }
    peakCapacity_ = std::max(peakCapacity_, bucket.capacity() * 2);
    bucket.reserve(peakCapacity_);
}

std::size_t TimerWheel::Reserved() const {
    std::size_t n = 0;
    for (const std::vector<Entry>& bucket : buckets_) n += bucket.capacity();
    return n;
}

}  // namespace qm
