/*
 * Moves one or two playheads through the states of a loaded controller and delivers the events
 * they pass. Play, CrossFade and SetController place the playheads; Advance then moves them
 * through Run, which hands each due event to Deliver. Handlers may call back into the animator in
 * the middle of a Run, so each state change bumps revision_, and a Run that finds it changed stops
 * without touching the playheads again. State and parameter indices belong to controller_, so they
 * are reset whenever another controller is loaded.
 */
#include "engine/animation/Animator.h"

#include <algorithm>

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimatorControllerLibrary.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace qm {

QM_REGISTER_COMPONENT(Animator);

namespace {
// One update never walks more passes than this (a tiny clip after a huge step); the rest of the
// step is dropped rather than spinning the frame away.
constexpr int kMaxPasses = 64;
}  // namespace

// systemIndex_ is left at -1 because the copy holds no slot in the AnimationSystem; copying the
// number would make Add skip the copy and Remove clear the original's slot.
Animator::Animator(const Animator& other)
    : Component(other),
      controller(other.controller),
      speed(other.speed),
      controller_(other.controller_),
      parameters_(other.parameters_),
      current_(other.current_),
      next_(other.next_),
      fading_(other.fading_),
      fadeDuration_(other.fadeDuration_),
      fadeElapsed_(other.fadeElapsed_) {}

void Animator::visit(FieldVisitor& v) {
    Component::visit(v);
    v.Field("controller", controller);
    v.Field("speed", speed);
}

void Animator::OnEnable() {
    if (!controller.empty()) EnsureController();
    World::Current().GetSystem<AnimationSystem>().Add(*this);
}

void Animator::OnDisable() {
    if (auto* system = World::Current().FindSystem<AnimationSystem>()) system->Remove(*this);
}

bool Animator::SetController(std::string_view name) {
    controller = std::string(name);
    return EnsureController();
}

bool Animator::EnsureController() {
    // A matching name means nothing to do, which is what lets playback survive being disabled and
    // enabled again. Since `controller` is a public field, a new name written to it is picked up
    // by the next call that comes through here.
    if (controller_ && controller_->name() == controller) return true;
    if (controller.empty()) {
        Log::Warning("Animator on '" + gameObject().name + "' has no controller");
        return false;
    }
    auto loaded = AnimatorControllerLibrary::Get(controller);
    // A failed load leaves the previous controller, its parameters and its playheads in place.
    if (!loaded) return false;
    controller_ = std::move(loaded);
    parameters_.clear();
    // parameters_ runs parallel to the controller's parameter list, so an index from FindParameter
    // fits both.
    for (const AnimatorParameter& p : controller_->parameters()) parameters_.push_back(p.defaultValue);
    current_ = StartAt(controller_->defaultState(), 0.f);
    fading_ = false;
    ++revision_;
    return true;
}

int Animator::Lookup(std::string_view state) const {
    const std::vector<AnimatorState>& states = controller_->states();
    // The hint may date from an earlier controller, so both its range and the name at that index
    // are checked before it is used.
    if (lookupHint_ < states.size() && states[lookupHint_].name == state) return static_cast<int>(lookupHint_);
    const int index = controller_->FindState(state);
    if (index < 0)
        Log::Warning("Animator on '" + gameObject().name + "': controller '" + controller_->name() +
                     "' has no state '" + std::string(state) + "'");
    else
        lookupHint_ = static_cast<size_t>(index);
    return index;
}

bool Animator::HasState(std::string_view state) const {
    return controller_ && controller_->FindState(state) >= 0;
}

Animator::Playhead Animator::StartAt(int state, float normalizedTime) const {
    const float length = controller_->states()[static_cast<size_t>(state)].length;
    // The clamp turns the default of -1 into the start of the state. Halfway (0.5) into a 1.2 s
    // state gives 0.6 s, and an event at exactly 0.6 s still fires because the playhead is fresh.
    return Playhead{state, std::clamp(normalizedTime, 0.f, 1.f) * length, true};
}

void Animator::Play(std::string_view state, float normalizedTime) {
    if (!EnsureController()) return;
    const int index = Lookup(state);
    // During a fade the active state is the one being faded to, so asking for the state being left
    // is a real change and restarts it.
    if (index < 0 || (normalizedTime < 0.f && index == ActiveState())) return;
    current_ = StartAt(index, normalizedTime);
    fading_ = false;
    ++revision_;
}

void Animator::CrossFade(std::string_view state, float normalizedTransition, float normalizedTime) {
    if (!EnsureController()) return;
    const int index = Lookup(state);
    if (index < 0 || (normalizedTime < 0.f && index == ActiveState())) return;
    if (fading_) current_ = next_;  // the state we were heading for is the one we now leave
    next_ = StartAt(index, normalizedTime);
    // Measured against the state being left, after the line above has settled which one that is:
    // 0.25 of a 2 s state fades for 0.5 s of animator time, whatever that state's own speed.
    fadeDuration_ =
        std::max(normalizedTransition, 0.f) * controller_->states()[static_cast<size_t>(current_.state)].length;
    fadeElapsed_ = 0.f;
    // A zero-length fade becomes an immediate switch, which also keeps TransitionWeight from
    // dividing by zero.
    fading_ = fadeDuration_ > 0.f;
    if (!fading_) current_ = next_;
    ++revision_;
}

void Animator::SetFloat(std::string_view parameter, float value) {
    // The controller is loaded first because loading resets every parameter to its default and
    // would overwrite a value set earlier.
    if (!EnsureController()) return;
    const int index = controller_->FindParameter(parameter);
    if (index < 0) {
        Log::Warning("Animator on '" + gameObject().name + "': controller '" + controller_->name() +
                     "' has no parameter '" + std::string(parameter) + "'");
        return;
    }
    parameters_[static_cast<size_t>(index)] = value;
}

float Animator::GetFloat(std::string_view parameter) const {
    if (!controller_) return 0.f;
    const int index = controller_->FindParameter(parameter);
    return index < 0 ? 0.f : parameters_[static_cast<size_t>(index)];
}

std::string_view Animator::CurrentStateName() const {
    if (!controller_ || current_.state < 0) return {};
    return controller_->states()[static_cast<size_t>(current_.state)].name;
}

std::string_view Animator::NextStateName() const {
    if (!fading_) return {};
    return controller_->states()[static_cast<size_t>(next_.state)].name;
}

float Animator::Normalized(const Playhead& p) const {
    if (!controller_ || p.state < 0) return 0.f;
    return p.time / controller_->states()[static_cast<size_t>(p.state)].length;
}

float Animator::NormalizedTime() const { return Normalized(current_); }
float Animator::NextNormalizedTime() const { return fading_ ? Normalized(next_) : 0.f; }
float Animator::TransitionWeight() const {
    return fading_ ? std::clamp(fadeElapsed_ / fadeDuration_, 0.f, 1.f) : 0.f;
}

float Animator::StateSpeed(int state) const {
    const int p = controller_->states()[static_cast<size_t>(state)].speedParameter;
    // A negative parameter counts as 0: the state stands still and never runs backwards.
    return p < 0 ? 1.f : std::max(parameters_[static_cast<size_t>(p)], 0.f);
}

void Animator::Advance(float dt) {
    if (!controller_ || current_.state < 0) return;
    const float seconds = dt * speed;
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(seconds > 0.f)) return;
    if (!fading_) {
        Run(current_, seconds, true);
        return;
    }
    Run(current_, seconds, false);
    // False means a handler changed the state or switched the animator off, so the fade fields may
    // already describe something else and are left alone.
    if (!Run(next_, seconds, true)) return;
    fadeElapsed_ += seconds;
    if (fadeElapsed_ >= fadeDuration_) {
        current_ = next_;
        fading_ = false;
    }
}

bool Animator::Run(Playhead& p, float seconds, bool fireEvents) {
    const uint32_t revision = revision_;
    float remaining = seconds * StateSpeed(p.state);  // in the state's own time
    for (int pass = 0; remaining > 0.f && pass < kMaxPasses; ++pass) {
        const AnimatorState& s = controller_->states()[static_cast<size_t>(p.state)];
        const float from = p.time;
        const float to = from + remaining;
        if (fireEvents) {
            const float until = std::min(to, s.length);
            for (const AnimationEvent& e : s.events) {
                // Stopping at the first late event relies on Parse having sorted them by time.
                if (e.time > until) break;
                // The upper end of a step is inclusive, so an event at the exact point where the
                // last step stopped has already fired; it is skipped unless the pass is fresh.
                if (e.time < from || (e.time == from && !p.fresh)) continue;
                if (!Deliver(e.name, revision)) return false;
            }
        }
        p.fresh = false;
        if (to < s.length) {
            p.time = to;
            return true;
        }
        remaining = to - s.length;
        if (s.loop) {
            p.time = 0.f;
            p.fresh = true;
        } else if (s.next >= 0) {
            const float left = remaining / StateSpeed(p.state);  // back to animator seconds
            p = Playhead{s.next, 0.f, true};
            // The two states may run at different speeds: 0.2 left over at speed 2 is 0.1 animator
            // seconds, which is 0.05 in a following state at speed 0.5.
            remaining = left * StateSpeed(p.state);
        } else {
            p.time = s.length;  // hold the last frame
            return true;
        }
    }
    return true;
}

bool Animator::Deliver(const std::string& event, uint32_t revision) {
    GameObject& owner = gameObject();
    // By index: a handler may add components to this object.
    for (size_t i = 0; i < owner.components().size(); ++i) {
        Component* c = owner.components()[i].get();
        if (!c->enabled()) continue;
        // The table cast: dynamic_cast compared type names across the libraries for every component.
        if (auto* receiver = ComponentCast::To<AnimationEventReceiver>(c)) receiver->OnAnimationEvent(event);
        if (!IsAlive()) return false;
    }
    // Checked after the loop, so the remaining receivers still get this event even when an earlier
    // one called Play; it is the later events of the interrupted Run that are dropped.
    return isActiveAndEnabled() && revision_ == revision;
}

}  // namespace qm
