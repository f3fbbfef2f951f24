/*
 * Switches a component on and off and hands its routines to the scheduler with the component as
 * their owner, so they can be stopped singly or together.
 */
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace qm {

// RoutineOwner starts afresh, so the copy has no link into the original's routine list.
Component::Component(const Component& other) : Object(other), RoutineOwner(), enabled_(other.enabled_) {}

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    if (owner_) owner_->MarkTreeChanged();
    if (World* w = World::CurrentOrNull(); w && owner_ && !owner_->isTemplate()) {
        w->SetComponentEnabled(*this, enabled);
    } else {
        // With no current world, no owner or a template, only the flag changes.
        enabled_ = enabled;
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy() && !destroyed_;
}

void Component::visit(FieldVisitor&) {}

RoutineHandle Component::StartRoutine(Routine routine) {
    // A disabled component on an active object passes: enabled_ isn't tested here.
    if (!owner_ || !owner_->activeInHierarchy() || destroyed_) {
        Log::Warning("Routine couldn't be started because the game object '" +
                     (owner_ ? owner_->name : std::string()) + "' is inactive!");
        return {};
    }
    return World::Current().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (RoutineScheduler* s = RoutineScheduler::Current()) s->Stop(handle);
    // Slot 0 holds no routine, so the cleared handle reads as not running.
    handle = {};
}

void Component::StopAllRoutines() {
    if (RoutineScheduler* s = RoutineScheduler::Current()) s->StopAll(*this);
}

}  // namespace qm
