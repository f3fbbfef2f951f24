#include "engine/routines/RoutineScheduler.h"

namespace qm {
namespace {
// Generations are unique across schedulers, so a handle kept from an earlier world never
// matches a routine of a later one.
uint32_t g_nextGeneration = 1;
}  // namespace

RoutineScheduler::RoutineScheduler() : states_(1), records_(1), previous_(current_) {
    current_ = this;
    // Room for a battle's worth of routines from the start: a record or a one-frame wait past
    // the busiest moment so far would otherwise grow a table mid-battle, in whatever frame a
    // crowd first has that many going at once (mines resting, attack delays).
    states_.reserve(kFirstRecords);
    records_.reserve(kFirstRecords);
    nextFrame_.reserve(kFirstRecords);
    frameBatch_.reserve(kFirstRecords);
}

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
    if (current_ == this) current_ = previous_;
}

uint32_t RoutineScheduler::Allocate() {
    uint32_t id;
    if (freeHead_) {
        id = freeHead_;
        freeHead_ = records_[id].nextFree;
    } else {
        id = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
        states_.emplace_back();
    }
    records_[id] = Record{};
    states_[id] = State{g_nextGeneration++, false, false};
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
    states_[id] = State{};
    Record& r = records_[id];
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

RoutineHandle RoutineScheduler::Start(RoutineOwner& owner, Routine routine) {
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
    const RoutineHandle handle(id, states_[id].generation);
    Run(id, h);
    return handle;
}

void RoutineScheduler::Run(uint32_t id, std::coroutine_handle<> frame) {
    states_[id].running = true;
    frame.resume();
    // The tables may have grown while the routine ran; index again.
    State& s = states_[id];
    s.running = false;
    if (frame.done() || s.stopRequested) DestroyFrame(id);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const uint32_t id = handle.Slot();
    if (id == 0 || id >= states_.size()) return false;
    const State& s = states_[id];
    return s.generation == handle.Generation() && !s.stopRequested;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return;
    const uint32_t id = handle.Slot();
    if (states_[id].running) states_[id].stopRequested = true;  // ends when it next suspends
    else DestroyFrame(id);
}

void RoutineScheduler::StopAll(RoutineOwner& owner) {
    uint32_t id = owner.routineHead_;
    while (id) {
        const uint32_t next = records_[id].nextInOwner;
        Stop(RoutineHandle(id, states_[id].generation));
        id = next;
    }
}

void RoutineScheduler::StopEverything() {
    for (uint32_t id = 1; id < states_.size(); ++id) {
        if (!states_[id].generation) continue;
        if (states_[id].running) states_[id].stopRequested = true;
        else DestroyFrame(id);
    }
}

void RoutineScheduler::SetClocks(long long frame, double scaledTime, double unscaledTime) {
    frame_ = frame;
    scaledNow_ = scaledTime;
    unscaledNow_ = unscaledTime;
}

void RoutineScheduler::RunIfLive(uint32_t record, uint32_t generation, void* address) {
    // A stopped routine's frame is gone: only the generation says whether the address is live.
    if (IsRunning(RoutineHandle(record, generation))) Run(record, std::coroutine_handle<>::from_address(address));
}

void RoutineScheduler::Resume(long long frame, double scaledTime, double unscaledTime) {
    SetClocks(frame, scaledTime, unscaledTime);
    frameBatch_.swap(nextFrame_);
    for (const FrameWait& w : frameBatch_) {
        if (w.frame >= frame_) nextFrame_.push_back(w);
        else RunIfLive(w.record, w.generation, w.address);
    }
    frameBatch_.clear();
    auto run = [this](const TimerWheel::Entry& e) { RunIfLive(e.record, e.generation, e.address); };
    scaled_.Advance(scaledNow_, run);
    unscaled_.Advance(unscaledNow_, run);
}

}  // namespace qm
