#include "engine/routines/RoutineScheduler.h"

#include "engine/scene/Component.h"

namespace qm {
namespace {
RoutineScheduler* g_current = nullptr;
// Generations are unique across schedulers, so a handle kept from an earlier world never
// matches a routine of a later one.
uint32_t g_nextGeneration = 1;
// Accumulated float time falls a hair short of the sum of its steps; waits allow for that.
constexpr double kEpsilon = 1e-5;
}  // namespace

RoutineScheduler::RoutineScheduler() : records_(1), previous_(g_current) { g_current = this; }

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
    if (g_current == this) g_current = previous_;
}

RoutineScheduler* RoutineScheduler::Current() { return g_current; }

uint32_t RoutineScheduler::Allocate() {
    uint32_t id;
    if (freeHead_) {
        id = freeHead_;
        freeHead_ = records_[id].nextFree;
    } else {
        id = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
    }
    Record& r = records_[id];
    r = Record{};
    r.generation = g_nextGeneration++;
    r.live = true;
    ++live_;
    return id;
}

void RoutineScheduler::Unlink(uint32_t id) {
    Record& r = records_[id];
    if (r.prevInOwner) records_[r.prevInOwner].nextInOwner = r.nextInOwner;
    else if (r.owner) r.owner->routineHead_ = r.nextInOwner;
    if (r.nextInOwner) records_[r.nextInOwner].prevInOwner = r.prevInOwner;
    r.nextInOwner = r.prevInOwner = 0;
    r.owner = nullptr;
}

void RoutineScheduler::Release(uint32_t id) {
    Unlink(id);
    Record& r = records_[id];
    r.live = false;
    r.generation = 0;
    r.frame = {};
    r.nextFree = freeHead_;
    freeHead_ = id;
    --live_;
}

void RoutineScheduler::DestroyFrame(uint32_t id) {
    std::coroutine_handle<> frame = records_[id].frame;
    Release(id);
    if (frame) frame.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    const uint32_t id = Allocate();
    Record& r = records_[id];
    r.frame = h;
    r.owner = &owner;
    r.nextInOwner = owner.routineHead_;
    if (owner.routineHead_) records_[owner.routineHead_].prevInOwner = id;
    owner.routineHead_ = id;
    h.promise().record = id;
    const RoutineHandle handle(id, r.generation);
    Run(id);
    return handle;
}

void RoutineScheduler::Run(uint32_t id) {
    records_[id].running = true;
    std::coroutine_handle<> frame = records_[id].frame;
    frame.resume();
    // The record table may have grown while the routine ran; index again.
    Record& r = records_[id];
    r.running = false;
    if (frame.done() || r.stopRequested) DestroyFrame(id);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const uint32_t id = handle.Slot();
    if (id == 0 || id >= records_.size()) return false;
    const Record& r = records_[id];
    return r.live && r.generation == handle.Generation() && !r.stopRequested;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return;
    const uint32_t id = handle.Slot();
    if (records_[id].running) records_[id].stopRequested = true;  // ends when it next suspends
    else DestroyFrame(id);
}

void RoutineScheduler::StopAll(Component& owner) {
    uint32_t id = owner.routineHead_;
    while (id) {
        const uint32_t next = records_[id].nextInOwner;
        Stop(RoutineHandle(id, records_[id].generation));
        id = next;
    }
}

void RoutineScheduler::StopEverything() {
    for (uint32_t id = 1; id < records_.size(); ++id) {
        if (!records_[id].live) continue;
        if (records_[id].running) records_[id].stopRequested = true;
        else DestroyFrame(id);
    }
}

void RoutineScheduler::SetClocks(long long frame, double scaledTime, double unscaledTime) {
    frame_ = frame;
    scaledNow_ = scaledTime;
    unscaledNow_ = unscaledTime;
}

void RoutineScheduler::Suspend(uint32_t record, WaitClock clock, double seconds) {
    const uint32_t generation = records_[record].generation;
    // A wait of (almost) nothing lasts until the next frame, never a second pass in this one.
    if (clock == WaitClock::Frame || seconds <= kEpsilon) {
        nextFrame_.push_back({frame_, record, generation});
        return;
    }
    TimerWheel& wheel = clock == WaitClock::Scaled ? scaled_ : unscaled_;
    const double now = clock == WaitClock::Scaled ? scaledNow_ : unscaledNow_;
    wheel.Add({now + seconds, record, generation});
}

void RoutineScheduler::RunIfLive(uint32_t record, uint32_t generation) {
    if (IsRunning(RoutineHandle(record, generation))) Run(record);
}

void RoutineScheduler::Resume(long long frame, double scaledTime, double unscaledTime) {
    SetClocks(frame, scaledTime, unscaledTime);
    frameBatch_.swap(nextFrame_);
    for (const FrameWait& w : frameBatch_) {
        if (w.frame >= frame_) nextFrame_.push_back(w);
        else RunIfLive(w.record, w.generation);
    }
    frameBatch_.clear();
    auto run = [this](const TimerWheel::Entry& e) { RunIfLive(e.record, e.generation); };
    scaled_.Advance(scaledNow_, run);
    unscaled_.Advance(unscaledNow_, run);
}

}  // namespace qm
