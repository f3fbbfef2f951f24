#pragma once
// Named pool of template copies. Per template name it keeps a queue of idle copies (inactive,
// oldest returned first) and the list of copies on loan; it makes `_poolCount` copies of each
// template when the scene starts and one more whenever a rental finds the queue empty.
// A copy's scene-object name is its pool key, which is how a returned copy finds its queue.
//
// Accessor: ObjectPool<T> is MonoSingleton<ObjectPool<T>>, so each element type has one pool and
// the concrete pools (EffectPool, BulletPool, ActorPool) add nothing: EffectPool::Instance() is
// the inherited ObjectPool<VfxEffect>::Instance() and hands back the EffectPool of the scene.
//
// Names are taken as string_view so callers passing a literal ("FX_Monster_Death_1") build no
// std::string per rental; the maps look them up without conversion (std::less<>).
// Once warm (every queue and the loan list as large as the battle needs) nothing allocates;
// Prewarm sizes a pool ahead for a crowd its content counts do not foresee.
//
// A return finds its loan through the copy's object slot rather than by walking the loan list: a
// crowded battle has a thousand copies on loan (HP bars and zones stay out for the whole fight),
// and the walk plus the shift of the list behind the gap cost more than the rest of the return.
// The gap is filled with the last loan, so the loan list is in no particular order; nothing in
// the game reads its order (each return goes to the back of its own queue either way).
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/MonoSingleton.h"
#include "core/ObjectInfo.h"
#include "core/RingQueue.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/World.h"

template <class T>
class ObjectPool : public MonoSingleton<ObjectPool<T>> {
public:
    std::vector<ObjectInfo> _prefabInfos;

    ObjectPool() = default;
    // A copy carries the content list only; its own on-create builds its queues and copies.
    ObjectPool(const ObjectPool& other) : MonoSingleton<ObjectPool<T>>(other), _prefabInfos(other._prefabInfos) {}

    void visit(qm::FieldVisitor& v) override { v.List("_prefabInfos", _prefabInfos); }

    // The copy the next rental of `name` hands out, without renting it. On an empty queue a new
    // copy is made and queued as it is (active).
    virtual T* Peek(std::string_view name);
    // Lends a copy, active. None (and an error) for a name that is not registered.
    virtual T* RentalObject(std::string_view name);
    // Takes a copy back, inactive.
    virtual void ReturnObject(T* obj);
    // Takes back every copy on loan.
    void ForceReturnAllObjects();

    // For checks and tools: the copies of `name` idle in its queue (0 for an unknown name), and
    // every copy on loan.
    size_t IdleCount(std::string_view name) const {
        auto it = _pool.find(name);
        return it == _pool.end() ? 0 : it->second.size();
    }
    const std::vector<qm::Handle<T>>& RentedObjects() const { return _rentObjects; }

    // Makes `count` more copies of `name` into its queue, as the scene start makes `_poolCount`
    // of them (inactive, each through its first activation when its template is active), and
    // makes room for all its copies in the queue and the loan list. For a crowd larger than the
    // content's counts foresee (a stress battle, the benchmarks): its next peaks find copies
    // waiting instead of making them mid-fight. An unknown name is reported as a rental's is.
    void Prewarm(std::string_view name, int count);
    // Copies of `name` made so far: idle in its queue or on loan.
    size_t CopyCount(std::string_view name) const;
    // The registered names, in key order.
    std::vector<std::string_view> Names() const {
        std::vector<std::string_view> names;
        names.reserve(_pool.size());
        for (const auto& entry : _pool) names.push_back(entry.first);
        return names;
    }

protected:
    using Queue = RingQueue<qm::Handle<T>>;

    void OnCreate() override;
    virtual T* CreateElement(std::string_view name);

    std::map<std::string, ObjectInfo, std::less<>> _originals;
    std::map<std::string, Queue, std::less<>> _pool;
    std::vector<qm::Handle<T>> _rentObjects;

private:
    // Beside each loan, its copy's object slot (a handle to a destroyed copy no longer tells it);
    // per object slot, where its loan sits + 1 (0: not on loan). Room for a slot is made when its
    // copy is made, so lending never grows it.
    std::vector<uint32_t> _rentSlots;
    std::vector<uint32_t> _loanAt;

    void Lend(T* element);
    // The loan of `obj`, or -1 when it is not on loan.
    long LoanOf(const T* obj) const;
    // Drops loan `at`, moving the last loan into its place.
    void EndLoan(size_t at);

    static void NotExisting(std::string_view name) { qm::Log::Error(std::string(name) + " is not existing."); }
    Queue* FindQueue(std::string_view name) {
        auto it = _pool.find(name);
        return it == _pool.end() ? nullptr : &it->second;
    }
    // Copies destroyed behind the pool's back (with a parent they were left under) are dropped
    // from the head rather than handed out.
    static void DropDeadHead(Queue& queue) {
        while (!queue.empty() && !queue.front()) queue.pop_front();
    }
};

template <class T>
void ObjectPool<T>::OnCreate() {
    MonoSingleton<ObjectPool<T>>::OnCreate();
    std::vector<std::string> order;
    for (const ObjectInfo& info : _prefabInfos) {
        // A missing template still gets its key, so CreateElement reports it as an invalid prefab.
        const qm::GameObject* prefab = info._prefab.Get();
        std::string key = prefab ? prefab->name : info._prefab.name;
        if (_originals.contains(key)) {
            qm::Log::Error(key + " is already in originals.");
            continue;
        }
        _originals.emplace(key, info);
        _pool.try_emplace(key);
        order.push_back(std::move(key));
    }
    for (const std::string& key : order) Prewarm(key, _originals.find(key)->second._poolCount);
}

template <class T>
void ObjectPool<T>::Prewarm(std::string_view name, int count) {
    Queue* queue = FindQueue(name);
    if (!queue) {
        NotExisting(name);
        return;
    }
    for (int i = 0; i < count; ++i) {
        T* copy = CreateElement(name);
        if (!copy) break;
        copy->gameObject().SetActive(false);
        queue->push_back(qm::Handle<T>(copy));
    }
    queue->reserve(CopyCount(name));
    size_t copies = 0;
    for (const auto& entry : _pool) copies += CopyCount(entry.first);
    _rentObjects.reserve(copies);
    _rentSlots.reserve(copies);
}

template <class T>
size_t ObjectPool<T>::CopyCount(std::string_view name) const {
    auto it = _pool.find(name);
    if (it == _pool.end()) return 0;
    size_t copies = it->second.size();
    for (const qm::Handle<T>& rented : _rentObjects)
        if (rented && rented->gameObject().name == name) ++copies;
    return copies;
}

template <class T>
T* ObjectPool<T>::CreateElement(std::string_view name) {
    auto it = _originals.find(name);
    const qm::GameObject* prefab = it == _originals.end() ? nullptr : it->second._prefab.Get();
    if (!prefab) {
        qm::Log::Error(std::string(name) + " is invalid prefab.");
        return nullptr;
    }
    // Root of the active scene, with the template's own pose and active flag.
    qm::GameObject& copy = qm::Instantiate(*prefab);
    copy.name = it->first;
    T* element = copy.GetComponent<T>();
    if (!element) {
        // A template without the pooled component cannot be lent; keep no orphan copy around.
        qm::Log::Error(std::string(name) + " is invalid prefab.");
        qm::DestroyImmediate(&copy);
        return nullptr;
    }
    if (element->Slot() >= _loanAt.size()) _loanAt.resize(element->Slot() + 1, 0);
    return element;
}

template <class T>
void ObjectPool<T>::Lend(T* element) {
    const uint32_t slot = element->Slot();
    if (slot >= _loanAt.size()) _loanAt.resize(slot + 1, 0);
    _loanAt[slot] = static_cast<uint32_t>(_rentObjects.size() + 1);
    _rentObjects.push_back(qm::Handle<T>(element));
    _rentSlots.push_back(slot);
}

template <class T>
long ObjectPool<T>::LoanOf(const T* obj) const {
    const uint32_t slot = obj->Slot();
    const uint32_t at = slot < _loanAt.size() ? _loanAt[slot] : 0;
    // A live copy's slot is its own: the entry is the copy's unless it is not on loan at all.
    if (at == 0 || _rentObjects[at - 1].Get() != obj) return -1;
    return static_cast<long>(at - 1);
}

template <class T>
void ObjectPool<T>::EndLoan(size_t at) {
    // Entry `at` is mapped by its slot (LoanOf found it through it).
    _loanAt[_rentSlots[at]] = 0;
    const size_t last = _rentObjects.size() - 1;
    if (at != last) {
        const uint32_t moved = _rentSlots[last];
        // A destroyed copy's entry may have lost its slot to a newer loan: only a mapped entry moves its mapping.
        if (_loanAt[moved] == last + 1) _loanAt[moved] = static_cast<uint32_t>(at + 1);
        _rentObjects[at] = _rentObjects[last];
        _rentSlots[at] = moved;
    }
    _rentObjects.pop_back();
    _rentSlots.pop_back();
}

template <class T>
T* ObjectPool<T>::RentalObject(std::string_view name) {
    Queue* queue = FindQueue(name);
    if (!queue) {
        NotExisting(name);
        return nullptr;
    }
    DropDeadHead(*queue);
    T* element = nullptr;
    if (!queue->empty()) {
        element = queue->front().Get();
        queue->pop_front();
    } else {
        element = CreateElement(name);
        if (!element) return nullptr;
    }
    Lend(element);
    element->gameObject().SetActive(true);
    return element;
}

template <class T>
T* ObjectPool<T>::Peek(std::string_view name) {
    Queue* queue = FindQueue(name);
    if (!queue) {
        NotExisting(name);
        return nullptr;
    }
    DropDeadHead(*queue);
    if (queue->empty()) {
        T* element = CreateElement(name);
        if (!element) return nullptr;
        queue->push_back(qm::Handle<T>(element));
    }
    return queue->front().Get();
}

template <class T>
void ObjectPool<T>::ReturnObject(T* obj) {
    if (!obj || !obj->IsAlive()) return;
    qm::GameObject& object = obj->gameObject();
    object.SetActive(false);
    Queue* queue = FindQueue(object.name);
    if (!queue) {
        NotExisting(object.name);
        qm::DestroyImmediate(&object);
        return;
    }
    if (const long at = LoanOf(obj); at >= 0) {
        queue->push_back(_rentObjects[static_cast<size_t>(at)]);
        EndLoan(static_cast<size_t>(at));
        return;
    }
    if (queue->contains(obj)) return;  // a second return of an idle copy
    qm::Log::Info("The game object is not managed by ObjectPool. name : " + object.name);
    qm::Destroy(&object);
}

template <class T>
void ObjectPool<T>::ForceReturnAllObjects() {
    // By index: a disable hook may return or rent, which changes the list under the loop.
    for (size_t i = 0; i < _rentObjects.size(); ++i) {
        qm::Handle<T> element = _rentObjects[i];
        if (!element) continue;
        qm::GameObject& object = element->gameObject();
        object.SetActive(false);
        if (Queue* queue = FindQueue(object.name)) {
            queue->push_back(element);
        } else {
            // Renamed while on loan: it cannot be filed, so it goes as ReturnObject would send it.
            NotExisting(object.name);
            qm::DestroyImmediate(&object);
        }
    }
    for (uint32_t slot : _rentSlots) _loanAt[slot] = 0;
    _rentObjects.clear();
    _rentSlots.clear();
}
