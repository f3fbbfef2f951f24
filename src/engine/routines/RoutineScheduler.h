#pragma once
// Keeps every live routine of a world: who owns it, what it waits for, and resumes it on time.
// Timed waits sit in two timer wheels (scaled and unscaled time), next-frame waits in a list; a
// stopped routine's entry is left behind and dropped by its generation when its time comes.
#include <coroutine>
#include <cstdint>
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/routines/TimerWheel.h"

namespace qm {

class Component;

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    static RoutineScheduler* Current();

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(Component& owner);
    bool IsRunning(RoutineHandle handle) const;

    // Resumes every routine whose wait is over at these clocks, in wake order.
    void Resume(long long frame, double scaledTime, double unscaledTime);
    void StopEverything();

    int LiveCount() const { return live_; }

    // Called by the awaiters.
    void Suspend(uint32_t record, WaitClock clock, double seconds);
    void SetClocks(long long frame, double scaledTime, double unscaledTime);

private:
    struct Record {
        std::coroutine_handle<> frame{};
        Component* owner = nullptr;
        uint32_t generation = 1;
        uint32_t nextInOwner = 0;
        uint32_t prevInOwner = 0;
        uint32_t nextFree = 0;
        bool live = false;
        bool running = false;
        bool stopRequested = false;
    };
    struct FrameWait {
        long long frame;  // frame in which the wait began
        uint32_t record;
        uint32_t generation;
    };

    uint32_t Allocate();
    void Release(uint32_t id);
    void Unlink(uint32_t id);
    void Run(uint32_t id);
    void DestroyFrame(uint32_t id);
    void RunIfLive(uint32_t record, uint32_t generation);

    std::vector<Record> records_;  // slot 0 unused, so 0 means "none"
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
};

}  // namespace qm
