#include "engine/routines/RoutineScheduler.h"

#include <algorithm>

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
    const Timed entry{0.0, frame_, order_++, record, records_[record].generation};
    switch (clock) {
        case WaitClock::Frame:
            nextFrame_.push_back(entry);
            break;
        case WaitClock::Scaled:
            scaled_.push_back(entry);
            scaled_.back().wake = scaledNow_ + seconds;
            std::push_heap(scaled_.begin(), scaled_.end(), Later{});
            break;
        case WaitClock::Unscaled:
            unscaled_.push_back(entry);
            unscaled_.back().wake = unscaledNow_ + seconds;
            std::push_heap(unscaled_.begin(), unscaled_.end(), Later{});
            break;
    }
}

void RoutineScheduler::DrainHeap(std::vector<Timed>& heap, double now) {
    deferred_.clear();
    while (!heap.empty() && heap.front().wake <= now + kEpsilon) {
        std::pop_heap(heap.begin(), heap.end(), Later{});
        const Timed t = heap.back();
        heap.pop_back();
        if (!IsRunning(RoutineHandle(t.record, t.generation))) continue;  // stopped meanwhile
        if (t.frame >= frame_) {
            deferred_.push_back(t);  // began waiting this frame: at least one frame passes
            continue;
        }
        Run(t.record);
    }
    for (const Timed& t : deferred_) {
        heap.push_back(t);
        std::push_heap(heap.begin(), heap.end(), Later{});
    }
}

void RoutineScheduler::Resume(long long frame, double scaledTime, double unscaledTime) {
    SetClocks(frame, scaledTime, unscaledTime);
    frameBatch_.swap(nextFrame_);
    for (const Timed& t : frameBatch_) {
        if (!IsRunning(RoutineHandle(t.record, t.generation))) continue;
        if (t.frame >= frame_) nextFrame_.push_back(t);
        else Run(t.record);
    }
    frameBatch_.clear();
    DrainHeap(scaled_, scaledNow_);
    DrainHeap(unscaled_, unscaledNow_);
    // Stopped routines leave entries behind; rebuild a heap once they outnumber the live ones.
    auto prune = [this](std::vector<Timed>& heap) {
        if (heap.size() < 64 || heap.size() < 2 * static_cast<size_t>(live_)) return;
        std::erase_if(heap, [this](const Timed& t) { return !IsRunning(RoutineHandle(t.record, t.generation)); });
        std::make_heap(heap.begin(), heap.end(), Later{});
    };
    prune(scaled_);
    prune(unscaled_);
}

}  // namespace qm
