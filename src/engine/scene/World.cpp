/*
 * Owns the scenes, objects and systems of a running game and drives them frame by frame. Step sets
 * the clocks, then runs system FrameBegin, queued OnStart hooks, fixed steps, ticks, routines,
 * system updates, late ticks and EndFrame, in that order. Enabling a component puts it into tick
 * lists grouped by order and queues its first OnStart; disabling it leaves holes in those lists.
 * Destroyed objects and components wait in graveyards until Compact, so a hook that destroys its
 * own object still returns into valid memory. Hooks may change the world during these loops, which
 * is why many go by index.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/PoseVersion.h"
#include "engine/scene/TemplateCloner.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/core/Log.h"

namespace qm {
namespace {
// Reads the clock at each phase edge and books the time since the last edge; switched off, it
// reads nothing and books nothing.
class PhaseClock {
public:
    using Clock = std::chrono::steady_clock;
    explicit PhaseClock(bool on) : on_(on), last_(on ? Clock::now() : Clock::time_point{}) {}
    // Stores the milliseconds since the previous edge and makes now the new edge, so the calls
    // must follow the order of the phases.
    void Book(double& phase) {
        if (!on_) return;
        const Clock::time_point now = Clock::now();
        phase = std::chrono::duration<double, std::milli>(now - last_).count();
        last_ = now;
    }

private:
    bool on_;
    Clock::time_point last_;
};

// A failing hook is logged and the frame goes on, as the game expects of its engine.
template <class F>
void Guarded(Component& c, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(std::string("Error in a hook of '") + c.gameObject().name + "': " + e.what());
    }
}
}  // namespace

// The new world becomes the current one and remembers the one it replaces. The persistent scene
// comes first in scenes_, so the destructor, going backwards, empties it last. Scene pointers stay
// good as the vector grows because it holds unique_ptrs.
World::World() : templates_(std::make_unique<TemplateLibrary>()), previous_(current_) {
    current_ = this;
    scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad", true));
    persistent_ = scenes_.back().get();
    active_ = &CreateScene("Untitled");
}

World::~World() {
    // Unload like the end of a run: every object's hooks run, then memory goes.
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) {
        Scene& s = **it;
        while (!s.roots_.empty()) DestroyImmediate(s.roots_.back().get());
    }
    // Hooks run by the destruction above may use routines, systems and templates, so those go only
    // after the objects. The raw pointers in systemSlots_ are dropped before the systems they
    // point at.
    routines_.StopEverything();
    graveyard_.clear();
    componentGraveyard_.clear();
    templates_.reset();
    systemSlots_.clear();
    systems_.clear();
    scenes_.clear();
    if (current_ == this) current_ = previous_;
}


// ---------------------------------------------------------------- objects

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(std::move(name));
    GameObject& ref = *object;
    Attach(std::move(object), parent, parent ? parent->scene_ : active_);
    return ref;
}

GameObject& World::Instantiate(const GameObject& original, GameObject* parent) {
    std::unique_ptr<GameObject> copy = TemplateCloner::Clone(original);
    GameObject& ref = *copy;
    Attach(std::move(copy), parent, parent ? parent->scene_ : active_);
    return ref;
}

GameObject& World::Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                               GameObject* parent) {
    std::unique_ptr<GameObject> copy = TemplateCloner::Clone(original);
    GameObject& ref = *copy;
    // Placed before it is attached, so its hooks see the final pose.
    ref.transform().SetLocalPosition(position);
    ref.transform().SetLocalRotation(rotation);
    Attach(std::move(copy), nullptr, parent ? parent->scene_ : active_);
    // While the copy is a root, its local pose is its world pose; reparenting then converts it.
    // Under a parent at (10,0,0) without rotation or scaling, position (12,0,0) ends as local
    // (2,0,0).
    if (parent) Reparent(ref, parent, true);
    return ref;
}

// Recursive rather than with a stack of its own, so reparenting a subtree never allocates.
void World::SetTreeScene(GameObject& object, Scene* scene) {
    object.scene_ = scene;
    for (const auto& child : object.children_) SetTreeScene(*child, scene);
}

// Links the object first and settles its activity last, because UpdateActivity may run hooks and
// these must find parent, scene and ownership in place.
void World::Attach(std::unique_ptr<GameObject> object, GameObject* parent, Scene* scene) {
    GameObject& o = *object;
    o.parent_ = parent;
    SetTreeScene(o, scene);
    if (parent) parent->children_.push_back(std::move(object));
    else scene->roots_.push_back(std::move(object));
    o.MarkTreeChanged();
    UpdateActivity(o);
}

// Hands ownership to the caller and clears parent_, but leaves scene_ and activeInHierarchy_ as
// they were. UpdateActivity later compares against that old flag, so a move between two active
// parents runs no OnDisable or OnEnable. The object must be in its parent's child list or its
// scene's roots.
std::unique_ptr<GameObject> World::Detach(GameObject& object) {
    object.MarkTreeChanged();  // while it still hangs under its old parent
    auto& list = object.parent_ ? object.parent_->children_ : object.scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    object.parent_ = nullptr;
    return owned;
}

void World::Reparent(GameObject& object, GameObject* parent, bool worldPositionStays) {
    if (object.destroyed_ || object.parent_ == parent) return;
    // A parent inside the object's own subtree would close a loop that walks up the parents could
    // not leave; templates and scene objects are also kept from mixing.
    if (parent && (parent->IsChildOf(object) || parent->isTemplate_ != object.isTemplate_)) {
        Log::Error("Cannot parent '" + object.name + "' under '" + parent->name + "'");
        return;
    }
    // The version sum and the world pose both depend on the old parent chain, so they are read
    // before Detach.
    const uint32_t chainBefore = PoseVersion(object);
    const Vec3 pos = object.transform_.position();
    const Quat rot = object.transform_.rotation();
    const Vec3 scale = object.transform_.lossyScale();
    if (object.isTemplate_) {
        // Templates are owned by their library at the root; children move like scene objects.
        if (!object.parent_ || !parent) {
            Log::Error("Template '" + object.name + "' cannot change its root");
            return;
        }
        std::unique_ptr<GameObject> owned = Detach(object);
        object.parent_ = parent;
        parent->children_.push_back(std::move(owned));
        object.MarkTreeChanged();
    } else {
        Scene* scene = parent ? parent->scene_ : object.scene_;
        Attach(Detach(object), parent, scene);
    }
    if (worldPositionStays) {
        object.transform_.SetPosition(pos);
        object.transform_.SetRotation(rot);
        const Vec3 parentScale = parent ? parent->transform_.lossyScale() : Vec3(1.f);
        // Divides the old world scale by the new parent's: 6 under a parent of 2 becomes local 3.
        // Where the parent's scale is 0, the world value is kept as the local one.
        auto div = [](float a, float b) { return b != 0.f ? a / b : a; };
        object.transform_.SetLocalScale({div(scale.x, parentScale.x), div(scale.y, parentScale.y),
                                         div(scale.z, parentScale.z)});
    }
    // With worldPositionStays off, version 2 under a root at version 3 gives chainBefore
    // (2+1)+(3+1) = 7. Moved to the scene root, the version becomes 2+7+1 = 10 and the sum 11,
    // which is past 7.
    object.transform_.MarkReparented(chainBefore);
}

void World::MoveToScene(GameObject& root, Scene& scene) {
    if (root.parent_ || root.scene_ == &scene || root.isTemplate_) return;
    Attach(Detach(root), nullptr, &scene);
}

GameObject& World::AddRoot(std::unique_ptr<GameObject> root, Scene& scene) {
    GameObject& ref = *root;
    Attach(std::move(root), nullptr, &scene);
    return ref;
}

void World::DontDestroyOnLoad(GameObject& object) {
    if (object.parent_) {
        Log::Warning("DontDestroyOnLoad only works for root objects: '" + object.name + "'");
        return;
    }
    MoveToScene(object, *persistent_);
}

// Depth first like ForEachObject, but it stops at the first match and allocates nothing (the
// autopilot looks its HUD buttons up by name every frame it presses one).
GameObject* World::FindObjectIn(GameObject& object, std::string_view name) {
    if (object.activeInHierarchy_ && object.name == name) return &object;
    for (const auto& child : object.children_)
        if (GameObject* found = FindObjectIn(*child, name)) return found;
    return nullptr;
}

GameObject* World::FindObject(std::string_view name) const {
    for (const auto& scene : scenes_)
        for (const auto& root : scene->roots_)
            if (GameObject* found = FindObjectIn(*root, name)) return found;
    return nullptr;
}

void World::ForEachObject(const std::function<void(GameObject&)>& f) const {
    std::vector<GameObject*> stack;
    for (const auto& scene : scenes_) {
        for (auto it = scene->roots_.rbegin(); it != scene->roots_.rend(); ++it) stack.push_back(it->get());
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            // Children are read after f returns, so ones it adds to this object are visited too.
            // They are pushed in reverse so that the first child comes off the stack first. f must
            // not create or unload scenes, as that changes scenes_ under the loop.
            f(*o);
            for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
        }
    }
}

int World::ObjectCount() const {
    int n = 0;
    ForEachObject([&](GameObject&) { ++n; });
    return n;
}

// ---------------------------------------------------------------- activity and hooks

void World::UpdateActivity(GameObject& object) {
    // The object's own flag must be on, it must be in a scene, and its parent, if it has one, must
    // be active. Comparing with the stored flag keeps hooks from running again for an unchanged
    // state.
    const bool should = object.activeSelf_ && !object.destroyed_ && !object.isTemplate_ && object.scene_ &&
                        (object.parent_ ? object.parent_->activeInHierarchy_ : true);
    if (should == object.activeInHierarchy_) return;
    if (should) ActivateTree(object);
    else DeactivateTree(object);
}

void World::ActivateTree(GameObject& object) {
    object.activeInHierarchy_ = true;
    // Indexes are re-read each step: hooks may add components or children, or deactivate.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        if (!object.activeInHierarchy_ || object.destroyed_) return;
        EnableComponent(*object.components_[i]);
    }
    for (size_t i = 0; i < object.children_.size(); ++i) {
        if (!object.activeInHierarchy_ || object.destroyed_) return;
        GameObject& child = *object.children_[i];
        if (child.activeSelf_ && !child.activeInHierarchy_ && !child.destroyed_) ActivateTree(child);
    }
}

void World::DeactivateTree(GameObject& object) {
    // Cleared before the hooks run, so a hook that enables one of these components now only stores
    // its flag.
    object.activeInHierarchy_ = false;
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        routines_.StopAll(c);
        DisableComponent(c);
    }
    for (size_t i = 0; i < object.children_.size(); ++i) {
        GameObject& child = *object.children_[i];
        if (child.activeInHierarchy_) DeactivateTree(child);
    }
}

void World::EnableComponent(Component& c) {
    if (c.destroyed_) return;
    // OnCreate runs once, at the first activation, even when enabled_ is off. It may destroy the
    // component or deactivate the object, so both are checked again afterwards.
    if (!c.created_) {
        c.created_ = true;
        Guarded(c, [&] { c.OnCreate(); });
        if (c.destroyed_ || !c.owner_->activeInHierarchy_) return;
    }
    if (!c.enabled_ || c.enableCalled_) return;
    c.enableCalled_ = true;
    // By the type's order each time, so a re-enabled pooled actor ticks among its kind again.
    const ComponentType* type = ComponentRegistry::Of(c);
    c.tickOrder_ = type ? type->executionOrder : 0;
    const unsigned hooks = type ? type->tickHooks : kAllTickHooks;
    TickBucket& bucket = BucketOf(c.tickOrder_);
    for (int p = 0; p < kTickPasses; ++p) {
        if (!(hooks & (1u << p))) continue;
        std::vector<Component*>& list = bucket.passes[p].list;
        c.tickIndex_[p] = static_cast<int>(list.size());
        list.push_back(&c);
    }
    c.listed_ = true;
    ++ticking_;
    // startQueued_ prevents a second entry when a component is switched off and on again before
    // the queue runs.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.push_back(&c);
    }
    // Called last, so an OnEnable that disables its own component finds it listed and can take it
    // out again.
    Guarded(c, [&] { c.OnEnable(); });
}

void World::DisableComponent(Component& c) {
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    RemoveFromTick(c);
    Guarded(c, [&] { c.OnDisable(); });
}

World::TickBucket& World::BucketOf(int order) {
    auto it = std::lower_bound(tickBuckets_.begin(), tickBuckets_.end(), order,
                               [](const TickBucket& b, int o) { return b.order < o; });
    if (it == tickBuckets_.end() || it->order != order) {
        // A new order mid-pass: its cursor and end are 0, so it waits for the next pass.
        it = tickBuckets_.insert(it, TickBucket{});
        it->order = order;
    }
    return *it;
}

// Leaves a null hole instead of erasing, because a pass may be walking the list and the tickIndex_
// values of other components must stay right. Compact closes the holes; a repeated call returns at
// listed_.
void World::RemoveFromTick(Component& c) {
    if (!c.listed_) return;
    c.listed_ = false;
    TickBucket& bucket = BucketOf(c.tickOrder_);
    for (int p = 0; p < kTickPasses; ++p) {
        if (c.tickIndex_[p] < 0) continue;
        TickList& pass = bucket.passes[p];
        pass.list[static_cast<size_t>(c.tickIndex_[p])] = nullptr;
        ++pass.holes;
        ++tickHoles_;
        c.tickIndex_[p] = -1;
    }
    --ticking_;
}

static_assert(kPhysicsTickHook == 1u << 0 && kTickHook == 1u << 1 && kLateTickHook == 1u << 2,
              "a pass's list index is its hook's bit");

// One pass over the tick lists. Buckets are re-read by index after every hook: a hook may enable
// a component of a new order, which inserts a bucket; the cursors keep each list's place.
template <class Hook>
void World::RunTickPass(int pass, Hook hook) {
    for (TickBucket& b : tickBuckets_) {
        b.passes[pass].next = 0;
        b.passes[pass].end = b.passes[pass].list.size();
    }
    // Suppose i is 2 and a hook inserts a bucket at 0. Index 2 then holds the former bucket 1,
    // whose cursor is at its end, so the inner loop stops; at i = 3 the interrupted bucket goes on
    // from its own cursor.
    for (size_t i = 0; i < tickBuckets_.size(); ++i) {
        TickList* l = &tickBuckets_[i].passes[pass];
        while (l->next < l->end) {
            Component* c = l->list[l->next++];
            // Null is a hole from RemoveFromTick. Components not yet started are passed over, so
            // OnStart comes before the first tick even for one enabled between two fixed steps of
            // a frame.
            if (!c || !c->started_) continue;
            Guarded(*c, [&] { hook(*c); });
            l = &tickBuckets_[i].passes[pass];  // the hook may have inserted a bucket
        }
    }
}

void World::AddComponentTo(GameObject& object, Component& c) {
    if (object.activeInHierarchy_) EnableComponent(c);
}

// The flag is stored even while the object is inactive; ActivateTree applies it later through
// EnableComponent.
void World::SetComponentEnabled(Component& c, bool enabled) {
    c.enabled_ = enabled;
    if (!c.owner_->activeInHierarchy_ || c.destroyed_) return;
    if (enabled) EnableComponent(c);
    else DisableComponent(c);
}

// ---------------------------------------------------------------- destruction

void World::Destroy(GameObject* object) {
    if (!object || object->destroyed_ || object->destroyQueued_) return;
    if (object->isTemplate_) {
        Log::Error("Templates cannot be destroyed: '" + object->name + "'");
        return;
    }
    object->destroyQueued_ = true;
    destroyQueue_.emplace_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    destroyComponentQueue_.emplace_back(component);
}

// Deactivation calls OnDisable through the tree, then MarkDestroyed calls OnDestroy and empties
// the handles, and Detach moves the tree to the graveyard. Only the memory waits for Compact.
void World::DestroyImmediate(GameObject* object) {
    if (!object || object->destroyed_) return;
    if (object->isTemplate_) {
        Log::Error("Templates cannot be destroyed: '" + object->name + "'");
        return;
    }
    if (object->activeInHierarchy_) DeactivateTree(*object);
    if (object->destroyed_) return;  // a hook destroyed it meanwhile
    MarkDestroyed(*object);
    graveyard_.push_back(Detach(*object));
}

// destroyed_ is set before the hooks, so destroying the same object again from OnDestroy returns
// at once. OnDestroy is skipped for a component whose OnCreate never ran, as in an object that was
// never active. Systems hear of a child before its parent.
void World::MarkDestroyed(GameObject& object) {
    object.destroyed_ = true;
    object.activeInHierarchy_ = false;
    for (auto& c : object.components_) {
        c->destroyed_ = true;
        routines_.StopAll(*c);
        RemoveFromTick(*c);
        if (c->created_) Guarded(*c, [&] { c->OnDestroy(); });
        routines_.StopAll(*c);  // OnDestroy may have started one
        c->Invalidate();
    }
    for (auto& child : object.children_) MarkDestroyed(*child);
    for (size_t i = 0; i < systems_.size(); ++i)
        if (systems_[i]->Uses(kObjectDestroyedHook)) systems_[i]->OnObjectDestroyed(object);
    object.Invalidate();
}

void World::DestroyImmediate(Component* component) {
    if (!component || component->destroyed_) return;
    DestroyComponentNow(*component);
}

void World::DestroyComponentNow(Component& c) {
    GameObject& owner = *c.owner_;
    routines_.StopAll(c);
    DisableComponent(c);
    c.destroyed_ = true;
    RemoveFromTick(c);
    if (c.created_) Guarded(c, [&] { c.OnDestroy(); });
    routines_.StopAll(c);
    c.Invalidate();
    // Moved to a graveyard instead of freed, since this call may come from one of the component's
    // own hooks.
    auto& list = owner.components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        componentGraveyard_.push_back(std::move(*it));
        list.erase(it);
        owner.MarkTreeChanged();
    }
}

// ---------------------------------------------------------------- scenes

Scene& World::CreateScene(std::string name) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name), false));
    return *scenes_.back();
}

Scene* World::FindScene(std::string_view name) const {
    for (const auto& s : scenes_)
        if (!s->persistent_ && s->name_ == name) return s.get();
    return nullptr;
}

void World::UnloadScene(Scene& scene) {
    if (scene.persistent_) return;
    while (!scene.roots_.empty()) DestroyImmediate(scene.roots_.back().get());
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& p) { return p.get() == &scene; });
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes_.erase(it);
    if (active_ == &scene) {
        active_ = nullptr;
        // The loop runs to the end, so the last ordinary scene in the list becomes active; if none
        // is left, an empty one is made.
        for (const auto& s : scenes_)
            if (!s->persistent_) active_ = s.get();
        if (!active_) active_ = &CreateScene("Untitled");
    }
}

// ---------------------------------------------------------------- frames

size_t World::NextSystemTypeSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

void World::InsertSystem(std::unique_ptr<System> system, size_t typeSlot) {
    if (typeSlot >= systemSlots_.size()) systemSlots_.resize(typeSlot + 1, nullptr);
    // The first system added for a type slot keeps it. upper_bound then places a system after
    // those of equal order, so ties run in the order they were added.
    if (!systemSlots_[typeSlot]) systemSlots_[typeSlot] = system.get();
    auto it = std::upper_bound(systems_.begin(), systems_.end(), system->order(),
                               [](int order, const auto& s) { return order < s->order(); });
    systems_.insert(it, std::move(system));
    systemAdded_ = true;
}

// Called only at the start of a Step, so the lists do not change while a phase loops over them; a
// system added during a frame gets its frame hooks from the next one on.
void World::ListFrameSystems() {
    systemAdded_ = false;
    constexpr SystemHook kHooks[kFrameHookLists] = {kFrameBeginHook, kFixedStepHook, kUpdateHook, kLateUpdateHook,
                                                   kFrameEndHook};
    for (int h = 0; h < kFrameHookLists; ++h) {
        frameSystems_[h].clear();
        for (const auto& s : systems_)
            if (s->Uses(kHooks[h])) frameSystems_[h].push_back(s.get());
    }
}

void World::AtEndOfFrame(std::function<void()> work) {
    if (inFrame_) endOfFrame_.push_back(std::move(work));
    else work();
}

void World::RunStarts() {
    // The size is read each round, so components enabled by an OnStart are started in this same
    // run.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        c->startQueued_ = false;
        if (c->destroyed_ || c->started_) continue;
        if (!c->enableCalled_) continue;  // disabled again before it started: starts when enabled
        c->started_ = true;
        Guarded(*c, [&] { c->OnStart(); });
    }
    startQueue_.clear();
}

void World::RunFixedSteps() {
    time_.fixedAccumulator += time_.deltaTime;
    int steps = 0;
    constexpr double kEpsilon = 1e-6;
    // With a step of 0.02, a delta of 0.05 gives two steps and leaves 0.01 for the next frame. The
    // epsilon lets a step run when rounding left the accumulator just short; the small negative
    // rest this can cause is cleared below.
    while (time_.fixedAccumulator + kEpsilon >= time_.fixedDeltaTime) {
        // At the default limits and time scale, a frame of 1/3 s would need 16 steps; 8 run and
        // the remaining 0.17 s or so is dropped.
        if (steps == time_.maxStepsPerFrame) {
            time_.fixedAccumulator = 0.0;  // a slow frame must not snowball into the next one
            break;
        }
        time_.fixedAccumulator -= time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        time_.inFixedStep = true;
        RunTickPass(0, [](Component& c) { c.PhysicsTick(); });
        for (System* s : frameSystems_[kFixedStepList]) s->FixedStep(time_.fixedDeltaTime);
        time_.inFixedStep = false;
        ++steps;
    }
    if (time_.fixedAccumulator < 0.0) time_.fixedAccumulator = 0.0;
}

void World::Step(float unscaledDelta) {
    inFrame_ = true;
    PhaseClock clock(measurePhases_);
    FramePhaseTimes& p = phaseTimes_;
    TimeState& t = time_;
    // The limit applies before scaling, so a time scale of 2 can still give a deltaTime of twice
    // maximumDeltaTime.
    t.unscaledDeltaTime = std::clamp(unscaledDelta, 0.f, t.maximumDeltaTime);
    t.deltaTime = t.unscaledDeltaTime * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += t.unscaledDeltaTime;
    ++t.frameCount;
    routines_.SetClocks(t.frameCount, t.time, t.unscaledTime);
    if (systemAdded_) ListFrameSystems();

    for (System* s : frameSystems_[kFrameBeginList]) s->FrameBegin();
    clock.Book(p.input);
    RunStarts();
    clock.Book(p.starts);
    RunFixedSteps();
    clock.Book(p.physics);
    // Components enabled during a pass are past its end (or not started) and wait for the next.
    RunTickPass(1, [](Component& c) { c.Tick(); });
    clock.Book(p.ticks);
    routines_.Resume(t.frameCount, t.time, t.unscaledTime);
    clock.Book(p.routines);
    for (System* s : frameSystems_[kUpdateList]) s->Update(t.deltaTime);
    clock.Book(p.update);
    RunTickPass(2, [](Component& c) { c.LateTick(); });
    for (System* s : frameSystems_[kLateUpdateList]) s->LateUpdate(t.deltaTime);
    clock.Book(p.lateTicks);
    EndFrame();
    clock.Book(p.endOfFrame);
    inFrame_ = false;
}

void World::EndFrame() {
    // Destroying may queue more (hooks of the destroyed); loop until quiet.
    for (size_t i = 0; i < destroyQueue_.size(); ++i)
        if (GameObject* o = destroyQueue_[i].Get()) DestroyImmediate(o);
    destroyQueue_.clear();
    for (size_t i = 0; i < destroyComponentQueue_.size(); ++i)
        if (Component* c = destroyComponentQueue_[i].Get()) DestroyComponentNow(*c);
    destroyComponentQueue_.clear();
    // inFrame_ is still set, so work that calls AtEndOfFrame appends to this list and runs in the
    // same loop. Each item is moved out first, because an append can reallocate the vector under
    // the running function.
    for (size_t i = 0; i < endOfFrame_.size(); ++i) {
        auto work = std::move(endOfFrame_[i]);
        work();
    }
    endOfFrame_.clear();
    for (System* s : frameSystems_[kFrameEndList]) s->FrameEnd();
    Compact();
}

void World::Compact() {
    if (tickHoles_ > 0) {
        for (TickBucket& b : tickBuckets_) {
            for (int p = 0; p < kTickPasses; ++p) {
                TickList& pass = b.passes[p];
                if (pass.holes == 0) continue;
                // Moves entries down over the holes and updates their stored index: [A, null, B]
                // becomes [A, B] with B at 1. This waits until the frame's passes are over, since
                // it would shift entries under a running cursor.
                size_t w = 0;
                for (size_t r = 0; r < pass.list.size(); ++r) {
                    if (Component* c = pass.list[r]) {
                        c->tickIndex_[p] = static_cast<int>(w);
                        pass.list[w++] = c;
                    }
                }
                pass.list.resize(w);
                pass.holes = 0;
            }
        }
        tickHoles_ = 0;
    }
    // Nothing may point into the graveyard once it is freed.
    std::erase_if(startQueue_, [](Component* c) {
        if (!c->destroyed_) return false;
        c->startQueued_ = false;
        return true;
    });
    graveyard_.clear();
    componentGraveyard_.clear();
}

void World::SetPhaseTimesMeasured(bool measured) {
    measurePhases_ = measured;
    if (!measured) phaseTimes_ = FramePhaseTimes{};
}

void World::RunFrames(int frames, float unscaledDelta) {
    for (int i = 0; i < frames; ++i) Step(unscaledDelta);
}

// The test follows each step, so one frame runs even if done() already holds; with maxFrames 0 the
// result is false without a test.
bool World::RunUntil(const std::function<bool()>& done, int maxFrames, float unscaledDelta) {
    for (int i = 0; i < maxFrames; ++i) {
        Step(unscaledDelta);
        if (done()) return true;
    }
    return false;
}

}  // namespace qm
