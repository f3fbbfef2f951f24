/*
 * Resolves a handle to its pooled record afresh for each call, then either edits a field in place
 * or hands the index to the tween system. Plain settings such as the ease go straight into the
 * record. Changes of clock, playback and lifetime go through the system, because its running lists
 * and callbacks have to follow. The lookup compares generations, so a handle to a killed or reused
 * record does nothing.
 */
#include "engine/tween/Tween.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"

namespace qm {
namespace {

TweenSystem* Sys() { return TweenSystem::Find(); }

}  // namespace

// Callers fetch the pointer per call and don't keep it, as a killed record is handed to a later
// tween. It is also null when there is no current world or no tween system in it.
TweenRecord* Tween::Record() const {
    if (generation_ == 0) return nullptr;
    TweenSystem* s = Sys();
    return s ? s->Get(index_, generation_) : nullptr;
}

bool Tween::IsPlaying() const {
    const TweenRecord* r = Record();
    return r && r->playing && !r->complete;
}

bool Tween::IsComplete() const {
    const TweenRecord* r = Record();
    return r && r->complete;
}

float Tween::Elapsed() const {
    const TweenRecord* r = Record();
    return r ? r->time : 0.f;
}

float Tween::Duration() const {
    const TweenRecord* r = Record();
    return r ? r->duration : 0.f;
}

int Tween::CompletedLoops() const {
    const TweenRecord* r = Record();
    // The loop that completes the tween is not counted in loopsDone, so it is added here: a
    // three-loop tween ends with loopsDone 2 and reports 3.
    return r ? r->loopsDone + (r->complete ? 1 : 0) : 0;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenRecord* r = Record()) r->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    TweenRecord* r = Record();
    if (!r) return *this;
    // The sequence took the step's total length into its own duration on insertion, so a later
    // change of loops would leave that duration wrong.
    if (r->parent) {
        Log::Warning("Tween: set a step's loops before adding it to its sequence");
        return *this;
    }
    // Any negative count is stored as -1 (-5 too), and 0 plays once.
    r->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
    r->loopType = type;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (TweenRecord* r = Record()) r->autoKill = autoKill;
    return *this;
}

Tween& Tween::SetUpdate(UpdateMode mode) {
    // The system also lists a playing record under its new clock. Setting the field alone would
    // leave it in the old list, whose next pass drops it.
    if (Record()) Sys()->SetMode(index_, mode);
    return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
    if (TweenRecord* r = Record()) r->snapping = snapping;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    if (TweenRecord* r = Record()) r->onStart = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenRecord* r = Record()) r->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::ChangeValue(bool start, ValueKind kind, const Vec4& value) {
    TweenRecord* r = Record();
    if (!r) return *this;
    const ValueKind own = r->channel == TweenChannel::Float   ? ValueKind::One
                          : r->channel == TweenChannel::Color ? ValueKind::Colour
                                                              : ValueKind::Three;
    // A callback step keeps the default Position channel and would pass as three floats, so
    // callbacks and sequences are refused by kind.
    if (own != kind || r->kind == TweenKind::Sequence || r->kind == TweenKind::Callback) {
        Log::Error("Tween: the new value's kind does not match the tween's");
        return *this;
    }
    if (start) {
        r->start = value;
        // Stops the system from replacing this value with one read from the target when the tween
        // begins.
        r->startGiven = true;
    } else {
        r->end = value;
    }
    return *this;
}

Tween& Tween::ChangeStartValue(const Vec3& v) { return ChangeValue(true, ValueKind::Three, Vec4(v, 0.f)); }
Tween& Tween::ChangeStartValue(float v) { return ChangeValue(true, ValueKind::One, Vec4(v, 0.f, 0.f, 0.f)); }
Tween& Tween::ChangeStartValue(const Color& c) { return ChangeValue(true, ValueKind::Colour, Vec4(c.r, c.g, c.b, c.a)); }
Tween& Tween::ChangeEndValue(const Vec3& v) { return ChangeValue(false, ValueKind::Three, Vec4(v, 0.f)); }
Tween& Tween::ChangeEndValue(float v) { return ChangeValue(false, ValueKind::One, Vec4(v, 0.f, 0.f, 0.f)); }
Tween& Tween::ChangeEndValue(const Color& c) { return ChangeValue(false, ValueKind::Colour, Vec4(c.r, c.g, c.b, c.a)); }
Tween& Tween::ChangeValues(const Vec3& start, const Vec3& end) { return ChangeStartValue(start).ChangeEndValue(end); }
Tween& Tween::ChangeValues(float start, float end) { return ChangeStartValue(start).ChangeEndValue(end); }

void Tween::Play() {
    if (Record()) Sys()->Play(index_);
}

void Tween::Pause() {
    if (Record()) Sys()->Pause(index_);
}

void Tween::Restart() {
    if (Record()) Sys()->Restart(index_);
}

void Tween::Complete() {
    if (Record()) Sys()->Complete(index_);
}

void Tween::Kill(bool complete) {
    if (Record()) Sys()->Kill(index_, complete);
}

}  // namespace qm
