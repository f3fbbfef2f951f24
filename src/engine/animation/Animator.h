#pragma once
// Plays the states of a controller (content: `controller`, a name under content/animation/) and
// fires their events to the components on this object that implement AnimationEventReceiver.
// Advanced by the AnimationSystem after the ticks and routines, in scaled time times `speed`
// times the state's speed parameter (if it has one).
//
// - Play and CrossFade switch state. Asking for the state that is already playing (or being
//   faded to) changes nothing unless a start time is given.
// - During a cross-fade the current state stays the one being left (its pose keeps moving, its
//   events no longer fire) and the next state plays from its start, firing its events; the fade
//   ends after `normalizedTransition` × the left state's length, and the next state becomes
//   current.
// - A clip's events fire once per pass, in time order, even when one update spans several
//   passes or runs on into the state that follows a non-looping clip. An event at 0 fires as a
//   pass begins, one at the clip's length as it ends.
// - The state survives deactivation; the first enable enters the controller's default state.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/scene/Component.h"

namespace qm {

class Animator : public Component {
public:
    std::string controller;  // content: controller name
    float speed = 1.f;       // content: overall playback speed

    Animator() = default;
    Animator(const Animator& other);

    void visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // Switches to another controller (and its default state); false when it cannot be loaded.
    bool SetController(std::string_view name);
    const AnimatorController* Controller() const { return controller_.get(); }

    // At once, from normalizedTime (0..1) of the state; a negative time means "from the start,
    // unless it is already playing".
    void Play(std::string_view state, float normalizedTime = -1.f);
    void CrossFade(std::string_view state, float normalizedTransition, float normalizedTime = -1.f);
    bool HasState(std::string_view state) const;

    void SetFloat(std::string_view parameter, float value);
    float GetFloat(std::string_view parameter) const;

    // What the renderer poses: the current state and how far into its pass it is (0..1), and
    // during a cross-fade the next state, its time and the blend weight toward it (0..1).
    std::string_view CurrentStateName() const;
    float NormalizedTime() const;
    float StateTime() const { return current_.time; }  // seconds into the current pass
    bool IsInTransition() const { return fading_; }
    std::string_view NextStateName() const;
    float NextNormalizedTime() const;
    float TransitionWeight() const;

    // Called by the AnimationSystem with the scaled frame delta.
    void Advance(float dt);

private:
    friend class AnimationSystem;
    struct Playhead {
        int state = -1;
        float time = 0.f;   // seconds into the current pass
        bool fresh = true;  // the pass has just begun: events at `time` itself still fire
    };

    bool EnsureController();
    int Lookup(std::string_view state) const;
    int ActiveState() const { return fading_ ? next_.state : current_.state; }
    Playhead StartAt(int state, float normalizedTime) const;
    float StateSpeed(int state) const;
    float Normalized(const Playhead& p) const;
    // Moves a playhead by `seconds` of animator time; fires events when asked. False when an
    // event handler changed this animator's state or switched it off (stop at once).
    bool Run(Playhead& p, float seconds, bool fireEvents);
    bool Deliver(const std::string& event, uint32_t revision);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<float> parameters_;
    Playhead current_;
    Playhead next_;
    bool fading_ = false;
    float fadeDuration_ = 0.f;
    float fadeElapsed_ = 0.f;
    uint32_t revision_ = 0;  // bumped by every Play and CrossFade
    // The state Lookup found last, tried first: actors ask for the same state frame after frame,
    // and a controller's state names are unique, so a match there is the one a search finds.
    mutable size_t lookupHint_ = 0;
    int systemIndex_ = -1;
};

}  // namespace qm
