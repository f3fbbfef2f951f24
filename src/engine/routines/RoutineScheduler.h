#pragma once
// Keeps every live routine of a world: who owns it, what it waits for, and resumes it on time.
// Timed waits sit in two timer wheels (scaled and unscaled time), next-frame waits in a list; a
// stopped routine's entry is left behind and dropped by its generation when its time comes.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/routines/RoutineOwner.h"
#include "engine/routines/TimerWheel.h"

namespace qm {

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    static RoutineScheduler* Current() { return current_; }

    RoutineHandle Start(RoutineOwner& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(RoutineOwner& owner);
    bool IsRunning(RoutineHandle handle) const;

    // Resumes every routine whose wait is over at these clocks, in wake order.
    void Resume(long long frame, double scaledTime, double unscaledTime);
    void StopEverything();

    int LiveCount() const { return live_; }

    // Called by the awaiters; inline, as it runs at every wait.
    void Suspend(uint32_t record, void* frameAddress, WaitClock clock, double seconds) {
        const uint32_t generation = states_[record].generation;
        // A wait of (almost) nothing lasts until the next frame, never a second pass in this one.
        if (clock == WaitClock::Frame || seconds <= kWaitEpsilon) {
            nextFrame_.push_back({frame_, frameAddress, record, generation});
            return;
        }
        if (clock == WaitClock::Scaled) scaled_.Add({scaledNow_ + seconds, frameAddress, record, generation});
        else unscaled_.Add({unscaledNow_ + seconds, frameAddress, record, generation});
    }
    // Accumulated float time falls a hair short of the sum of its steps; waits allow for that.
    static constexpr double kWaitEpsilon = 1e-5;
    void SetClocks(long long frame, double scaledTime, double unscaledTime);

private:
    // What every resumption checks, kept apart and small so the check stays in cache.
    struct State {
        uint32_t generation = 0;  // 0: free slot
        bool running = false;
        bool stopRequested = false;
    };
    // The rest, touched only when starting and stopping.
    struct Record {
        std::coroutine_handle<> frame{};
        RoutineOwner* owner = nullptr;
        uint32_t nextInOwner = 0;
        uint32_t prevInOwner = 0;
        uint32_t nextFree = 0;
    };
    struct FrameWait {
        long long frame;  // frame in which the wait began
        void* address;    // the coroutine frame, so resuming needs no record lookup
        uint32_t record;
        uint32_t generation;
    };

    static constexpr std::size_t kFirstRecords = 256;  // routines at once before a table grows
    uint32_t Allocate();
    void Release(uint32_t id);
    void Unlink(uint32_t id);
    void Run(uint32_t id, std::coroutine_handle<> frame);
    void DestroyFrame(uint32_t id);
    void RunIfLive(uint32_t record, uint32_t generation, void* address);

    std::vector<State> states_;    // slot 0 unused, so 0 means "none"
    std::vector<Record> records_;  // parallel to states_
    uint32_t freeHead_ = 0;
    TimerWheel scaled_;
    TimerWheel unscaled_;
    std::vector<FrameWait> nextFrame_;
    std::vector<FrameWait> frameBatch_;
    long long frame_ = 0;
    double scaledNow_ = 0;
    double unscaledNow_ = 0;
    int live_ = 0;
    RoutineScheduler* previous_ = nullptr;
    static inline RoutineScheduler* current_ = nullptr;
};

inline void WaitAwaiter::await_suspend(Routine::Handle h) const {
    if (RoutineScheduler* s = RoutineScheduler::Current()) s->Suspend(h.promise().record, h.address(), clock, seconds);
}

}  // namespace qm
