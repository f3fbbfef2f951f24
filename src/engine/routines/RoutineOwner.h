#pragma once
// What the scheduler keeps on each owner of routines (every component): the first routine it
// owns. Kept here so the scheduler needs nothing of the scene to link and unlink its lists.
#include <cstdint>

namespace qm {

class RoutineOwner {
protected:
    RoutineOwner() = default;
    // A copy owns no routines of the original.
    RoutineOwner(const RoutineOwner&) {}
    RoutineOwner& operator=(const RoutineOwner&) { return *this; }
    ~RoutineOwner() = default;

private:
    friend class RoutineScheduler;
    uint32_t routineHead_ = 0;  // first routine owned (0: none)
};

}  // namespace qm
