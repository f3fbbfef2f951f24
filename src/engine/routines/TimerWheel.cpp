#include "engine/routines/TimerWheel.h"

namespace qm {

TimerWheel::TimerWheel() : buckets_(kBuckets) {}

void TimerWheel::Add(const Entry& e) {
    buckets_[static_cast<std::size_t>(TickOf(e.wake) % kBuckets)].push_back(e);
    ++size_;
}

}  // namespace qm
