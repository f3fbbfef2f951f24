#include "engine/routines/TimerWheel.h"

#include <algorithm>

namespace qm {

TimerWheel::TimerWheel() : buckets_(kBuckets) {}

void TimerWheel::Grow(std::vector<Entry>& bucket) {
    peakCapacity_ = std::max({peakCapacity_, bucket.capacity() * 2, kFirstCapacity});
    bucket.reserve(peakCapacity_);
}

std::size_t TimerWheel::Reserved() const {
    std::size_t n = 0;
    for (const std::vector<Entry>& bucket : buckets_) n += bucket.capacity();
    return n;
}

}  // namespace qm
