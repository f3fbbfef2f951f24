#pragma once
// Sits on the animated model of an actor and relays its six animation events to every
// registered receiver (the actor, its weapons), in registration order. There is no removal: the
// sender, its actor and the weapons are pooled and reused together.
#include <string_view>
#include <vector>

#include "core/IAniEventReceiver.h"
#include "engine/animation/AnimationEventReceiver.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class AniEventSender : public qm::Component, public qm::AnimationEventReceiver {
public:
    // Ignored when `receiver` is already registered.
    void AddReceiver(IAniEventReceiver* receiver);

    virtual void OnAniEvent_AttackBegin();
    virtual void OnAniEvent_Attack();
    virtual void OnAniEvent_AttackEnd();
    virtual void OnAniEvent_SkillBegin();
    virtual void OnAniEvent_Skill();
    virtual void OnAniEvent_SkillEnd();

    // From the animator on this object: the event's name picks the operation above.
    void OnAnimationEvent(std::string_view name) override;

private:
    // A receiver and the engine object behind it, so one destroyed apart from the sender is
    // skipped instead of called.
    struct Receiver {
        IAniEventReceiver* receiver = nullptr;
        qm::Handle<qm::Object> alive;
    };
    void Deliver(void (IAniEventReceiver::*event)());

    std::vector<Receiver> _reveiver;
};
