#pragma once
// The running game: loaded scenes and their objects, time, services (systems), routines and the
// frame loop. One world is current at a time; constructing one makes it current.
//
// Frame order: input -> starts -> physics steps (physics ticks, fixed systems: navigation,
// physics) -> ticks -> routines -> systems' Update (animation, tweens) -> late ticks -> systems'
// LateUpdate -> deferred destruction -> end-of-frame work (scene loads). Each tick pass runs
// components by their type's execution order, then by enabling order (ComponentRegistry.h).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Math.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/FramePhaseTimes.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/System.h"
#include "engine/scene/Time.h"

namespace qm {

class TemplateLibrary;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Read in place: every service and time look-up starts here, and a call into the engine
    // library (through its symbol table) cost several times the read.
    static World& Current() { return *current_; }
    static World* CurrentOrNull() { return current_; }

    // --- objects ---
    // A new active object at the root of the active scene, or under `parent`.
    GameObject& CreateObject(std::string name = "GameObject", GameObject* parent = nullptr);
    // A deep copy of `original` (a template or a live object); references inside the copied tree
    // are re-pointed at the copy. The copy's hooks run as it becomes active.
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                            GameObject* parent = nullptr);
    // Destroyed at the end of the current frame (or of the next one, outside a frame).
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Destroyed now: hooks run and handles read empty at once; memory is released at frame end.
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    // Moves a root object into the persistent scene so it survives scene loads.
    void DontDestroyOnLoad(GameObject& object);

    // The first component of type T on an object active in the hierarchy, over all loaded scenes.
    template <class T> T* FindObjectOfType() const;
    template <class T> void FindObjectsOfType(std::vector<T*>& out) const;
    // An active object by name.
    GameObject* FindObject(std::string_view name) const;
    // Calls f for every object of every loaded scene, depth first (inactive ones too).
    void ForEachObject(const std::function<void(GameObject&)>& f) const;

    // --- scenes ---
    Scene& CreateScene(std::string name);
    Scene* activeScene() const { return active_; }
    void SetActiveScene(Scene& scene) { active_ = &scene; }
    Scene& persistentScene() { return *persistent_; }
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    Scene* FindScene(std::string_view name) const;
    // Destroys every object of the scene and removes it.
    void UnloadScene(Scene& scene);
    // Moves a root object into another scene.
    void MoveToScene(GameObject& root, Scene& scene);
    // Puts a finished tree that belongs to no scene (one a content loader built) at the root of
    // `scene`; its hooks run as it becomes active.
    GameObject& AddRoot(std::unique_ptr<GameObject> root, Scene& scene);

    // --- time and frames ---
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    void Step(float unscaledDelta);
    void RunFrames(int frames, float unscaledDelta = 1.f / 60.f);
    // Steps until `done` returns true (checked after each frame); false if maxFrames ran out.
    bool RunUntil(const std::function<bool()>& done, int maxFrames, float unscaledDelta = 1.f / 60.f);
    bool InFrame() const { return inFrame_; }
    const FramePhaseTimes& phaseTimes() const { return phaseTimes_; }
    // Measuring the phase times reads the clock nine times a frame; a run that never looks at
    // them (the headless simulator) switches it off, and they read zero. On by default.
    void SetPhaseTimesMeasured(bool measured);
    // Runs `work` after deferred destruction at the end of the current frame (at once outside
    // a frame).
    void AtEndOfFrame(std::function<void()> work);

    // --- services ---
    // Services are found by type in constant time: each system type has a slot of its own.
    template <class S> S& GetSystem();   // created on first use
    template <class S> S* FindSystem() const;
    // Adds a service to the frame; the first one of each type is the one GetSystem and
    // FindSystem return (a type may run several, such as the tween steppers).
    template <class S> S& AddSystem(std::unique_ptr<S> system);
    RoutineScheduler& routines() { return routines_; }
    TemplateLibrary& templates() { return *templates_; }

    int ObjectCount() const;
    int TickingCount() const { return ticking_; }

private:
    friend class GameObject;
    friend class Component;
    void UpdateActivity(GameObject& object);
    void ActivateTree(GameObject& object);
    void DeactivateTree(GameObject& object);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void AddComponentTo(GameObject& object, Component& c);
    void SetComponentEnabled(Component& c, bool enabled);
    void MarkDestroyed(GameObject& object);
    void DestroyComponentNow(Component& c);
    std::unique_ptr<GameObject> Detach(GameObject& object);
    void Attach(std::unique_ptr<GameObject> object, GameObject* parent, Scene* scene);
    static void SetTreeScene(GameObject& object, Scene* scene);
    static GameObject* FindObjectIn(GameObject& object, std::string_view name);
    void Reparent(GameObject& object, GameObject* parent, bool worldPositionStays);
    void RemoveFromTick(Component& c);
    struct TickBucket;
    TickBucket& BucketOf(int order);
    template <class Hook> void RunTickPass(int pass, Hook hook);
    void InsertSystem(std::unique_ptr<System> system, size_t typeSlot);
    // A small number per system type, handed out on first use (process-wide, so every world
    // agrees); the index of the type's slot in systemSlots_.
    static size_t NextSystemTypeSlot();
    template <class S> static size_t SystemTypeSlot() {
        static const size_t slot = NextSystemTypeSlot();
        return slot;
    }
    void RunStarts();
    void RunFixedSteps();
    void EndFrame();
    void Compact();

    TimeState time_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* persistent_ = nullptr;
    Scene* active_ = nullptr;
    std::vector<std::unique_ptr<System>> systems_;
    std::vector<System*> systemSlots_;  // by SystemTypeSlot<S>(); null where none of S
    // The systems this frame runs, fixed at its start, one list per frame hook holding those that
    // use it, in order: one added mid-frame (a first tween made from a contact hook) joins the
    // next frame instead of shifting a list under a loop. Made again only after a system is added.
    enum FrameHook { kFrameBeginList, kFixedStepList, kUpdateList, kLateUpdateList, kFrameEndList, kFrameHookLists };
    std::vector<System*> frameSystems_[kFrameHookLists];
    bool systemAdded_ = false;
    void ListFrameSystems();
    RoutineScheduler routines_;
    std::unique_ptr<TemplateLibrary> templates_;

    // The components that tick, per execution order (lowest first) one list per pass (physics
    // ticks, ticks, late ticks) holding the components whose type has that hook, each in the order
    // they were enabled. A disabled component leaves a hole, closed at the end of the frame.
    static constexpr int kTickPasses = 3;  // by TickHook bit: physics ticks, ticks, late ticks
    struct TickList {
        std::vector<Component*> list;
        int holes = 0;
        size_t next = 0;  // the running pass's cursor
        size_t end = 0;   // the pass ticks the first `end` only: later ones wait for the next frame
    };
    struct TickBucket {
        int order = 0;
        TickList passes[kTickPasses];
    };
    std::vector<TickBucket> tickBuckets_;
    int tickHoles_ = 0;  // over every list: the frame's end closes them only when there are some
    int ticking_ = 0;
    std::vector<Component*> startQueue_;
    std::vector<Handle<GameObject>> destroyQueue_;
    std::vector<Handle<Component>> destroyComponentQueue_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    std::vector<std::function<void()>> endOfFrame_;
    bool inFrame_ = false;
    FramePhaseTimes phaseTimes_;
    bool measurePhases_ = true;
    World* previous_ = nullptr;
    static inline World* current_ = nullptr;
};

template <class T> T* World::FindObjectOfType() const {
    for (const auto& scene : scenes_)
        for (const auto& root : scene->roots())
            if (T* t = root->GetComponentInChildren<T>(false)) return t;
    return nullptr;
}

template <class T> void World::FindObjectsOfType(std::vector<T*>& out) const {
    for (const auto& scene : scenes_)
        for (const auto& root : scene->roots()) root->GetComponentsInChildren<T>(out, false);
}

template <class S> S* World::FindSystem() const {
    const size_t slot = SystemTypeSlot<S>();
    return slot < systemSlots_.size() ? static_cast<S*>(systemSlots_[slot]) : nullptr;
}

template <class S> S& World::GetSystem() {
    if (S* s = FindSystem<S>()) return *s;
    return AddSystem(std::make_unique<S>());
}

template <class S> S& World::AddSystem(std::unique_ptr<S> system) {
    static_assert(std::is_base_of_v<System, S>, "a service derives from System");
    S& ref = *system;
    // A hook the type leaves empty is never called (a dozen services, five hooks a frame). Added
    // through a base type, the service keeps every hook: what it overrides is not known here.
    if (typeid(ref) == typeid(S)) ref.hooks_ = SystemHooksOverriddenBy<S>();
    InsertSystem(std::move(system), SystemTypeSlot<S>());
    return ref;
}

// Shorthands for the current world, as the logic calls them.
inline GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr) {
    return World::Current().Instantiate(original, parent);
}
inline void Destroy(GameObject* object) { World::Current().Destroy(object); }
inline void Destroy(Component* component) { World::Current().Destroy(component); }
inline void DestroyImmediate(GameObject* object) { World::Current().DestroyImmediate(object); }
inline void DontDestroyOnLoad(GameObject& object) { World::Current().DontDestroyOnLoad(object); }
template <class T> T* FindObjectOfType() { return World::Current().FindObjectOfType<T>(); }

}  // namespace qm
