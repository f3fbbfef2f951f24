#include "engine/routines/TimerWheel.h"

namespace qm {

TimerWheel::TimerWheel() : buckets_(kBuckets) {}

}  // namespace qm
