#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenStepper.h"

namespace qm {
namespace {

// Accumulated float steps fall a hair short of a duration (ten 0.02 steps are not 0.2).
constexpr float kEpsilon = 1e-5f;
// An endless tween with a tiny loop cannot spin a frame away.
constexpr int kMaxLoopsPerStep = 1000;

uint8_t Bit(UpdateMode mode) { return static_cast<uint8_t>(1u << static_cast<unsigned>(mode)); }

}  // namespace

TweenSystem::TweenSystem() : System(300) {
    for (auto& list : running_) list.reserve(kChunk);
    stillRuns_.resize(kChunk);
    free_.reserve(kChunk);
    pending_.reserve(kChunk);
}

TweenSystem& TweenSystem::Of(World& world) {
    if (auto* s = world.FindSystem<TweenSystem>()) return *s;
    auto& tweens = static_cast<TweenSystem&>(world.AddSystem(std::make_unique<TweenSystem>()));
    world.AddSystem(std::make_unique<TweenStepper>(tweens, world, UpdateMode::Fixed));
    world.AddSystem(std::make_unique<TweenStepper>(tweens, world, UpdateMode::Unscaled));
    return tweens;
}

TweenSystem* TweenSystem::Find() {
    World* world = World::CurrentOrNull();
    return world ? world->FindSystem<TweenSystem>() : nullptr;
}

void TweenSystem::Update(float dt) { Advance(UpdateMode::Frame, dt); }

uint32_t TweenSystem::Create(TweenKind kind) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        if (used_ == chunks_.size() * kChunk) {
            chunks_.push_back(std::make_unique<TweenRecord[]>(kChunk));
            // Each list of record indices takes room for every record there now is, so a crowd
            // of tweens running, killed or freed at once at a new peak grows none mid-battle.
            const size_t all = chunks_.size() * kChunk;
            free_.reserve(all);
            pending_.reserve(all);
            for (auto& list : running_) list.reserve(all);
            if (stillRuns_.size() < all) stillRuns_.resize(all);
        }
        index = used_++;
    }
    // No reset here: a record is fresh from its block or was reset when it was reclaimed (a
    // second reset walks every line of the record again, for a crowd of knock-backs each step).
    Stirred(index);
    TweenRecord& r = At(index);
    r.alive = true;
    r.kind = kind;
    r.playing = true;
    // Shakes draw from their own stream so they never shift the game's random draws.
    r.seed = ++seedCounter_;
    ++live_;
    Schedule(index);
    return index;
}

TweenRecord* TweenSystem::Get(uint32_t index, uint32_t generation) {
    if (index >= used_) return nullptr;
    TweenRecord& r = At(index);
    return r.alive && r.generation == generation ? &r : nullptr;
}

void TweenSystem::Schedule(uint32_t index) {
    TweenRecord& r = At(index);
    if (r.parent) return;
    const uint8_t bit = Bit(r.mode);
    if (r.lists & bit) return;
    running_[static_cast<size_t>(r.mode)].push_back(index);
    r.lists |= bit;
}

void TweenSystem::Play(uint32_t index) {
    TweenRecord& r = At(index);
    if (r.complete || r.parent) return;
    Stirred(index);
    r.playing = true;
    Schedule(index);
}

void TweenSystem::SetMode(uint32_t index, UpdateMode mode) {
    Stirred(index);
    TweenRecord& r = At(index);
    r.mode = mode;
    if (r.playing) Schedule(index);
}

void TweenSystem::Begin(uint32_t index) {
    TweenRecord& r = At(index);
    r.started = true;
    if (!r.startGiven && r.kind != TweenKind::Sequence && r.kind != TweenKind::Callback) r.start = r.Read();
    if (r.onStart) r.onStart();
}

void TweenSystem::Advance(UpdateMode mode, float dt) {
    // A pass run from a callback of another (a hook stepping the world) leaves the outer pass's
    // notes stale: records it reclaims and steps may sit in the outer list.
    if (passBit_) passStale_ = true;
    Reclaim();
    auto& list = running_[static_cast<size_t>(mode)];
    if (list.empty()) return;
    const uint8_t outerBit = passBit_;
    const uint32_t outerStep = passStep_;
    const bool outerStale = passStale_;
    const auto runs = [&](const TweenRecord& r) { return r.alive && r.playing && r.mode == mode && !r.parent; };
    const size_t n = list.size();  // tweens made during the pass wait for the next one
    // A short list is still in the cache when it is checked again: notes would cost more there.
    const bool noting = n >= kNotedPass;
    passBit_ = noting ? Bit(mode) : 0;
    passStale_ = false;
    // This pass's notes follow those of any pass it runs inside.
    const size_t notes = notesUsed_;
    if (noting) {
        if (notes + n > stillRuns_.size()) stillRuns_.resize(notes + n);  // only in a nested pass
        notesUsed_ = notes + n;
    }
    for (size_t i = 0; i < n; ++i) {
        // Records are scattered through the pool: ask for the ones a few steps ahead (and the
        // first step of a sequence there) before they are needed.
        if (i + 8 < n) __builtin_prefetch(&At(list[i + 8]));
        if (i + 4 < n) {
            const TweenRecord& ahead = At(list[i + 4]);
            if (ahead.firstChild) {
                const TweenRecord* step = &At(ahead.firstChild - 1);
                __builtin_prefetch(step);
                __builtin_prefetch(reinterpret_cast<const char*>(step) + 64);
            }
        }
        const uint32_t index = list[i];
        if (!noting) {
            if (runs(At(index))) Step(index, dt);
            continue;
        }
        bool still = false;
        if (runs(At(index))) {
            passStep_ = index;
            Step(index, dt);
            still = runs(At(index));
        }
        stillRuns_[notes + i] = still;
    }
    passBit_ = 0;
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const uint32_t index = list[i];
        // The notes stand for the records stepped (or passed over) in this pass while nothing
        // else stirred them; the records made during it are checked here.
        if (noting && i < n && !passStale_) {
            if (stillRuns_[notes + i]) list[kept++] = index;
            else At(index).lists &= static_cast<uint8_t>(~Bit(mode));
            continue;
        }
        TweenRecord& r = At(index);
        if (runs(r)) list[kept++] = index;
        else r.lists &= static_cast<uint8_t>(~Bit(mode));
    }
    list.resize(kept);
    notesUsed_ = notes;
    passBit_ = outerBit;
    passStep_ = outerStep;
    passStale_ = outerStale;
}

void TweenSystem::Step(uint32_t index, float dt) {
    TweenRecord& r = At(index);
    if (r.TargetLost()) {
        Kill(index);
        return;
    }
    const uint32_t revision = r.revision;
    const auto interrupted = [&] { return !r.alive || r.revision != revision; };
    if (!r.started) {
        Begin(index);
        if (interrupted() || !r.playing) return;
    }
    r.time += dt;
    for (int loops = 0;; ++loops) {
        const float d = r.duration;
        if (d > 0.f && r.time < d - kEpsilon) {
            Seek(index, r.loopsDone, r.time);
            return;
        }
        Seek(index, r.loopsDone, d);
        if (interrupted()) return;
        const bool last = d <= 0.f || (r.loops >= 0 && r.loopsDone + 1 >= r.loops);
        if (last) {
            r.time = d;
            Finish(index);
            return;
        }
        r.time = loops < kMaxLoopsPerStep ? std::max(0.f, r.time - d) : 0.f;
        ++r.loopsDone;
        if (r.kind == TweenKind::Sequence && r.loopType == LoopType::Restart) Rewind(index);
        if (interrupted() || loops >= kMaxLoopsPerStep) return;
    }
}

void TweenSystem::Seek(uint32_t index, int loop, float t) {
    TweenRecord& r = At(index);
    const bool backwards = r.loopType == LoopType::Yoyo && loop % 2 == 1;
    const float position = backwards ? r.duration - t : t;
    if (r.kind == TweenKind::Sequence) SequenceGoto(index, position);
    else r.Apply(position);
}

void TweenSystem::SeekLocal(uint32_t index, float local) {
    const TweenRecord& r = At(index);
    if (r.duration <= 0.f) {
        Seek(index, 0, 0.f);
        return;
    }
    // One loop (most steps): loop 0, with no division to find it.
    if (r.loops <= 1) {
        Seek(index, 0, std::clamp(local, 0.f, r.duration));
        return;
    }
    const int loops = r.loops;
    const int loop = std::clamp(static_cast<int>(local / r.duration), 0, loops - 1);
    Seek(index, loop, std::clamp(local - static_cast<float>(loop) * r.duration, 0.f, r.duration));
}

void TweenSystem::SequenceGoto(uint32_t index, float position) {
    TweenRecord& s = At(index);
    const uint32_t revision = s.revision;
    const auto interrupted = [&] { return !s.alive || s.revision != revision; };
    const float previous = s.position;
    s.position = position;
    // Steps are sorted by start time. Forward, each runs from where it is and completes once;
    // backward, they are put back in reverse order so earlier steps win on a shared property.
    // A step's links stay valid through its callbacks: its record is not reused while linked.
    if (position >= previous) {
        for (uint32_t link = s.firstChild; link != 0;) {
            const uint32_t c = link - 1;
            TweenRecord& child = At(c);
            link = child.nextSibling;
            if (child.done) continue;
            if (position + kEpsilon < child.at) break;
            if (!child.alive || child.TargetLost()) {
                child.done = true;
                continue;
            }
            if (!child.started) {
                Begin(c);
                if (interrupted()) return;
            }
            const float local = position - child.at;
            const float total = child.TotalDuration();
            if (local + kEpsilon >= total) {
                SeekLocal(c, total);
                child.done = true;
                if (!interrupted() && child.alive && child.onComplete) child.onComplete();
            } else {
                SeekLocal(c, local);
            }
            if (interrupted()) return;
        }
        return;
    }
    for (uint32_t link = s.lastChild; link != 0;) {
        const uint32_t c = link - 1;
        TweenRecord& child = At(c);
        link = child.prevSibling;
        const float end = child.at + child.TotalDuration();
        if (position < end) child.done = false;
        if (position >= end || !child.alive || !child.started || child.TargetLost()) continue;
        SeekLocal(c, std::max(0.f, position - child.at));
        if (interrupted()) return;
    }
}

void TweenSystem::Rewind(uint32_t index) {
    TweenRecord& s = At(index);
    if (s.position > 0.f) SequenceGoto(index, 0.f);
    s.position = 0.f;
    for (uint32_t link = s.firstChild; link != 0;) {
        TweenRecord& child = At(link - 1);
        child.done = false;
        if (child.alive && child.kind == TweenKind::Sequence) Rewind(link - 1);
        link = child.nextSibling;
    }
}

void TweenSystem::Finish(uint32_t index) {
    Stirred(index);
    TweenRecord& r = At(index);
    r.complete = true;
    r.playing = false;
    const uint32_t revision = r.revision;
    if (r.onComplete) r.onComplete();
    if (r.alive && r.revision == revision && r.complete && r.autoKill) Kill(index);
}

void TweenSystem::Restart(uint32_t index) {
    TweenRecord& r = At(index);
    if (!r.alive) return;
    if (r.parent) {
        Log::Warning("Tween: a sequence step restarts with its sequence");
        return;
    }
    if (r.TargetLost()) {
        Kill(index);
        return;
    }
    ++r.revision;
    const uint32_t revision = r.revision;
    r.time = 0.f;
    r.loopsDone = 0;
    r.complete = false;
    Stirred(index);
    r.playing = true;
    if (r.kind == TweenKind::Shake) r.seed = ++seedCounter_;
    Schedule(index);
    if (!r.started) {
        Begin(index);
        if (!r.alive || r.revision != revision) return;
    }
    if (r.kind == TweenKind::Sequence) Rewind(index);
    else r.Apply(0.f);
}

void TweenSystem::Complete(uint32_t index) {
    TweenRecord& r = At(index);
    if (!r.alive || r.complete || r.parent) return;
    if (r.TargetLost()) {
        Kill(index);
        return;
    }
    const uint32_t revision = r.revision;
    if (!r.started) {
        Begin(index);
        if (!r.alive || r.revision != revision) return;
    }
    const int last = r.loops < 1 ? r.loopsDone : r.loops - 1;
    if (r.kind == TweenKind::Sequence && r.loopType == LoopType::Restart && last != r.loopsDone) {
        SequenceGoto(index, r.duration);
        if (!r.alive || r.revision != revision) return;
        Rewind(index);
    }
    r.loopsDone = last;
    r.time = r.duration;
    Seek(index, last, r.duration);
    if (!r.alive || r.revision != revision) return;
    Finish(index);
}

void TweenSystem::Kill(uint32_t index, bool complete) {
    TweenRecord& r = At(index);
    if (!r.alive) return;
    if (complete && !r.complete) {
        Complete(index);
        if (!r.alive) return;
    }
    Release(index);
}

void TweenSystem::Release(uint32_t index) {
    Stirred(index);
    TweenRecord& r = At(index);
    r.alive = false;
    r.playing = false;
    ++r.generation;
    ++r.revision;
    --live_;
    // A step killed on its own is held, linked, until its sequence goes; it is freed with it.
    if (!r.parent || !At(r.parent - 1).alive) pending_.push_back(index);
    for (uint32_t link = r.firstChild; link != 0;) {
        const uint32_t c = link - 1;
        link = At(c).nextSibling;
        if (At(c).alive) Release(c);
        else pending_.push_back(c);
    }
}

void TweenSystem::Reclaim() {
    for (uint32_t index : pending_) {
        At(index).Reset();
        free_.push_back(index);
    }
    pending_.clear();
}

bool TweenSystem::Insert(uint32_t sequence, uint32_t child, float at) {
    TweenRecord& s = At(sequence);
    TweenRecord& c = At(child);
    if (s.kind != TweenKind::Sequence) {
        Log::Error("Tween: steps can only be added to a sequence");
        return false;
    }
    if (sequence == child) {
        Log::Error("Tween: a sequence cannot contain itself");
        return false;
    }
    if (s.started) {
        Log::Warning("Tween: a sequence takes no new steps once it has started");
        return false;
    }
    if (c.parent) {
        Log::Warning("Tween: that tween is already a step of a sequence");
        return false;
    }
    if (c.started) {
        Log::Warning("Tween: a tween that has already started cannot become a sequence step");
        return false;
    }
    if (c.loops < 0) {
        Log::Warning("Tween: an endless tween plays once as a sequence step");
        c.loops = 1;
    }
    at = std::max(at, 0.f);
    Stirred(child);
    c.parent = sequence + 1;
    c.at = at;
    // After every step starting at or before `at`: steps are mostly appended, so look from the end.
    uint32_t before = s.lastChild;  // the step the new one follows (index + 1), 0: first
    while (before != 0 && At(before - 1).at > at) before = At(before - 1).prevSibling;
    const uint32_t after = before ? At(before - 1).nextSibling : s.firstChild;
    c.prevSibling = before;
    c.nextSibling = after;
    (before ? At(before - 1).nextSibling : s.firstChild) = child + 1;
    (after ? At(after - 1).prevSibling : s.lastChild) = child + 1;
    s.lastStepAt = at;
    s.duration = std::max(s.duration, at + c.TotalDuration());
    return true;
}

bool TweenSystem::Aims(uint32_t index, const Object& target) const {
    const TweenRecord& r = At(index);
    if (r.hasTarget && r.target.Get() == &target) return true;
    for (uint32_t link = r.firstChild; link != 0; link = At(link - 1).nextSibling)
        if (At(link - 1).alive && Aims(link - 1, target)) return true;
    return false;
}

int TweenSystem::KillTweensOf(const Object& target, bool complete) {
    int killed = 0;
    for (uint32_t i = 0; i < used_; ++i) {
        const TweenRecord& r = At(i);
        if (r.alive && !r.parent && Aims(i, target)) {
            Kill(i, complete);
            ++killed;
        }
    }
    return killed;
}

int TweenSystem::RunningCount(UpdateMode mode) const {
    int n = 0;
    for (uint32_t index : running_[static_cast<size_t>(mode)]) {
        const TweenRecord& r = At(index);
        if (r.alive && r.playing && r.mode == mode && !r.parent) ++n;
    }
    return n;
}

}  // namespace qm
