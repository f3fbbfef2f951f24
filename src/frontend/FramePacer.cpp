#include "frontend/FramePacer.h"

namespace qm {

double FramePacer::WaitFor(double now) {
    // The first frame, or one late by more than a period: due now, and the schedule restarts.
    if (deadline_ < 0.0 || now > deadline_ + period_) {
        deadline_ = now + period_;
        return 0.0;
    }
    const double wait = deadline_ > now ? deadline_ - now : 0.0;
    deadline_ += period_;
    return wait;
}

}  // namespace qm
