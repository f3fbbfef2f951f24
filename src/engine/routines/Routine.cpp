/*
 * Settles who frees a coroutine frame: a Routine destroys the one it still holds, while a frame
 * handed out by Release is left to its new holder.
 */
#include "engine/routines/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/routines/FramePool.h"
#include "engine/routines/RoutineScheduler.h"

namespace qm {

void* Routine::promise_type::operator new(std::size_t size) { return FramePool::Allocate(size); }
// The size picks the pool list: 100 bytes must return to the 128-byte blocks they came from.
void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept { FramePool::Free(p, size); }

void Routine::promise_type::unhandled_exception() {
    // As with hooks, a failure ends the routine and is logged; the game goes on.
    try {
        // Rethrows the exception in flight to learn its type; the coroutine then goes on to its
        // final suspend.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine stopped by an error: ") + e.what());
    } catch (...) {
        Log::Error("Routine stopped by an unknown error");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

bool RoutineHandle::IsRunning() const {
    const RoutineScheduler* s = RoutineScheduler::Current();
    return s && s->IsRunning(*this);
}


}  // namespace qm
