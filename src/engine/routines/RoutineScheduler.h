#pragma once
// Keeps every live routine of a world: who owns it, what it waits for, and resumes it on time.
// Waits sit in two heaps (scaled and unscaled wake times) and a list for next-frame waits; a
// stopped routine's heap entry is left behind and skipped by its generation.
#include <coroutine>
#include <cstdint>
#include <vector>

#include "engine/routines/Routine.h"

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
    struct Timed {
        double wake;
        long long frame;  // frame in which the wait began
        uint64_t order;   // start order, so equal wake times resume first come first served
        uint32_t record;
        uint32_t generation;
    };
    struct Later {
        bool operator()(const Timed& a, const Timed& b) const {
            return a.wake != b.wake ? a.wake > b.wake : a.order > b.order;
        }
    };

    uint32_t Allocate();
    void Release(uint32_t id);
    void Unlink(uint32_t id);
    void Run(uint32_t id);
    void DestroyFrame(uint32_t id);
    void DrainHeap(std::vector<Timed>& heap, double now);

    std::vector<Record> records_;  // slot 0 unused, so 0 means "none"
    uint32_t freeHead_ = 0;
    std::vector<Timed> scaled_;
    std::vector<Timed> unscaled_;
    std::vector<Timed> nextFrame_;
    std::vector<Timed> deferred_;
    std::vector<Timed> frameBatch_;
    uint64_t order_ = 0;
    long long frame_ = 0;
    double scaledNow_ = 0;
    double unscaledNow_ = 0;
    int live_ = 0;
    RoutineScheduler* previous_ = nullptr;
};

}  // namespace qm
