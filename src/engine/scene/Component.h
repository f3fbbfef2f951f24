#pragma once
// A behaviour attached to a scene object. Hooks follow the usual engine order:
//   OnCreate   once, when the object first becomes active in the hierarchy (or at once when the
//              component is added to an active object)
//   OnEnable   at each activation (object active in hierarchy and component enabled)
//   OnStart    once, before the component's first Tick (at the start of the next frame)
//   Tick, LateTick each frame; PhysicsTick each fixed step; only while active, enabled, started
//   OnDisable  at each deactivation; deactivating the object also stops the component's routines
//   OnDestroy  once, when destroyed, if OnCreate ran
// Trigger and collision hooks come from the physics service after each fixed step.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"

namespace qm {

class GameObject;
class Transform;
class FieldVisitor;
class Collider;
struct Collision;

class Component : public Object, public RoutineOwner {
public:
    Component() = default;
    // Copies carry the fields but none of the identity or lifecycle state.
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Content fields for loading, copying and the inspector.
    virtual void visit(FieldVisitor& v);

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void Tick() {}
    virtual void PhysicsTick() {}
    virtual void LateTick() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

    // Routines owned by this component. Starting on an inactive object logs a warning and
    // returns an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

private:
    friend class GameObject;
    friend class World;
    friend class TemplateCloner;
    friend class ComponentCast;
    template <class T> friend class ComponentList;
    static constexpr uint32_t kNoTypeIndex = UINT32_MAX;
    GameObject* owner_ = nullptr;
    mutable uint32_t typeIndex_ = kNoTypeIndex;  // ComponentCast's number of the most-derived type
    bool enabled_ = true;
    bool created_ = false;      // OnCreate has run
    bool enableCalled_ = false; // OnEnable ran without a matching OnDisable
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    bool listed_ = false;       // in its order's tick lists (enabled)
    int tickIndex_[3] = {-1, -1, -1};  // slot in each pass's list of its order, -1 outside it
    int tickOrder_ = 0;         // the execution order it was enabled with
    int listSlot_ = -1;         // index in its kind's ComponentList while enabled, -1 outside it
};

}  // namespace qm

#include "engine/scene/GameObject.h"

namespace qm {
// Inline: the logic asks for it everywhere, and from another library an out-of-line call goes
// through the PLT.
inline Transform& Component::transform() const { return owner_->transform(); }
template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }
}  // namespace qm
