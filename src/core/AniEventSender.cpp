/*
 * Turns animation events given by name into calls on the registered receivers. OnAnimationEvent
 * picks the matching virtual operation, which passes its counterpart in IAniEventReceiver to
 * Deliver, and Deliver walks the list. A name outside the six is dropped silently.
 */
#include "core/AniEventSender.h"

#include "engine/scene/ComponentRegistry.h"

QM_REGISTER_COMPONENT(AniEventSender);

void AniEventSender::AddReceiver(IAniEventReceiver* receiver) {
    if (!receiver) return;
    for (const Receiver& r : _reveiver)
        if (r.receiver == receiver) return;
    // The cast goes sideways from the interface to the engine object, so the receiver must be
    // alive here.
    _reveiver.push_back({receiver, qm::Handle<qm::Object>(dynamic_cast<qm::Object*>(receiver))});
}

void AniEventSender::Deliver(void (IAniEventReceiver::*event)()) {
    // By index, re-reading the size: a receiver registered by a handler gets this event too.
    for (size_t i = 0; i < _reveiver.size(); ++i) {
        // The entry is copied because a handler may call AddReceiver and reallocate the vector,
        // which would leave a reference dangling.
        const Receiver r = _reveiver[i];
        // Tested just before the call, so a receiver destroyed by an earlier handler is skipped.
        if (r.alive) (r.receiver->*event)();
    }
}

void AniEventSender::OnAniEvent_AttackBegin() { Deliver(&IAniEventReceiver::OnAniEvent_AttackBegin); }
void AniEventSender::OnAniEvent_Attack() { Deliver(&IAniEventReceiver::OnAniEvent_Attack); }
void AniEventSender::OnAniEvent_AttackEnd() { Deliver(&IAniEventReceiver::OnAniEvent_AttackEnd); }
void AniEventSender::OnAniEvent_SkillBegin() { Deliver(&IAniEventReceiver::OnAniEvent_SkillBegin); }
void AniEventSender::OnAniEvent_Skill() { Deliver(&IAniEventReceiver::OnAniEvent_Skill); }
void AniEventSender::OnAniEvent_SkillEnd() { Deliver(&IAniEventReceiver::OnAniEvent_SkillEnd); }

void AniEventSender::OnAnimationEvent(std::string_view name) {
    if (name == "OnAniEvent_AttackBegin") OnAniEvent_AttackBegin();
    else if (name == "OnAniEvent_Attack") OnAniEvent_Attack();
    else if (name == "OnAniEvent_AttackEnd") OnAniEvent_AttackEnd();
    else if (name == "OnAniEvent_SkillBegin") OnAniEvent_SkillBegin();
    else if (name == "OnAniEvent_Skill") OnAniEvent_Skill();
    else if (name == "OnAniEvent_SkillEnd") OnAniEvent_SkillEnd();
}
