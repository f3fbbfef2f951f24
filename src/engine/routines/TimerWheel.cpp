#include "engine/routines/TimerWheel.h"

#include <algorithm>

namespace qm {

void TimerWheel::Add(const Entry& e) {
    const uint32_t node = Take(e);
    Bucket& bucket = buckets_[static_cast<std::size_t>(TickOf(e.wake) % kBuckets)];
    if (bucket.tail == kNone) bucket.head = node;
    else nodes_[bucket.tail].next = node;
    bucket.tail = node;
    ++size_;
}

uint32_t TimerWheel::Take(const Entry& e) {
    if (free_ != kNone) {
        const uint32_t node = free_;
        free_ = nodes_[node].next;
        nodes_[node] = {e, kNone};
        return node;
    }
    // Doubling: a new record of waits at once allocates a few times in a game, not once a wait.
    if (nodes_.size() == nodes_.capacity()) nodes_.reserve(std::max(kFirstCapacity, nodes_.capacity() * 2));
    nodes_.push_back({e, kNone});
    return static_cast<uint32_t>(nodes_.size() - 1);
}

}  // namespace qm
