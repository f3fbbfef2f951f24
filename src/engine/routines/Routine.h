#pragma once
// Routines: C++20 coroutines owned by a component.
//
//   Routine Blink() { for (;;) { co_await Wait(0.5f); Toggle(); co_await NextFrame(); } }
//   RoutineHandle h = StartRoutine(Blink());   // runs at once up to its first wait
//   StopRoutine(h);
//
// Waits count scaled game time (a time scale of 0 freezes them); WaitRealtime counts unscaled
// time. A wait always lasts at least until the next frame. Frames come from a pool, so a steady
// game does not allocate for its routines.
#include <coroutine>
#include <cstddef>
#include <cstdint>

namespace qm {

class Routine {
public:
    struct promise_type {
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
        Routine get_return_object() noexcept {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception();
        uint32_t record = 0;  // the scheduler's slot while scheduled
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_{};
};

// Kept by the starter to stop a routine later; reads as not running once it ended or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(uint32_t slot, uint32_t generation) : slot_(slot), gen_(generation) {}
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    bool operator==(const RoutineHandle&) const = default;
    uint32_t Slot() const { return slot_; }
    uint32_t Generation() const { return gen_; }

private:
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

enum class WaitClock { Scaled, Unscaled, Frame };

struct WaitAwaiter {
    WaitClock clock;
    double seconds;
    bool await_ready() const noexcept { return false; }
    // Defined in RoutineScheduler.h, which every user of routines sees through Component.h.
    inline void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Wait N seconds of scaled game time.
inline WaitAwaiter Wait(float seconds) { return {WaitClock::Scaled, seconds}; }
// Wait N seconds of real time, regardless of the time scale.
inline WaitAwaiter WaitRealtime(float seconds) { return {WaitClock::Unscaled, seconds}; }
// Wait until the next frame's routine pass.
inline WaitAwaiter NextFrame() { return {WaitClock::Frame, 0.0}; }

}  // namespace qm
