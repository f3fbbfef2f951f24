#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

namespace qm {

namespace {

// Looks up keys that only grow in a list sorted by key, walking it once.
template <class T>
class SortedWalk {
public:
    explicit SortedWalk(const std::vector<T>& list) : list_(list) {}
    const T* Find(uint64_t key) {
        while (at_ < list_.size() && KeyOf(list_[at_]) < key) ++at_;
        return at_ < list_.size() && KeyOf(list_[at_]) == key ? &list_[at_] : nullptr;
    }

private:
    static uint64_t KeyOf(uint64_t key) { return key; }
    template <class U>
    static uint64_t KeyOf(const U& item) { return item.key; }
    const std::vector<T>& list_;
    size_t at_ = 0;
};

}  // namespace

GameObject* Collision::gameObject() const { return collider ? &collider->gameObject() : nullptr; }

uint64_t ContactTracker::Key(int a, int b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

ContactTracker::ContactTracker(const std::vector<uint32_t>& serials) : serials_(serials) {
    constexpr size_t kPairs = 4096, kEvents = 1024;
    for (auto* v : {&overlaps_, &lastOverlaps_, &touching_, &lastTouching_}) v->reserve(kPairs);
    crossings_.reserve(kEvents);
    touches_.reserve(kEvents);
    events_.reserve(kEvents);
    sequence_.reserve(kEvents);
    ordered_.reserve(kEvents);
}

void ContactTracker::BeginStep() {
    overlaps_.clear();
    crossings_.clear();
    touches_.clear();
    touching_.clear();
}

void ContactTracker::AddOverlap(int a, int b) { overlaps_.push_back(Key(a, b)); }

void ContactTracker::AddCrossing(int a, int b, float fraction) { crossings_.push_back({Key(a, b), fraction}); }


void ContactTracker::AddTouch(int a, int b, const Collision& fromA) {
    // Keys hold the lower record first; flip the view when the pair is stored the other way.
    Touch t{Key(a, b), fromA};
    if (a > b) {
        t.fromA.collider = fromA.contacts[0].thisCollider;  // a's own collider, the other seen from b
        t.fromA.relativeVelocity = -fromA.relativeVelocity;
        for (int i = 0; i < fromA.contactCount; ++i) {
            ContactPoint& p = t.fromA.contacts[static_cast<size_t>(i)];
            std::swap(p.thisCollider, p.otherCollider);
            p.normal = -p.normal;
        }
    }
    touches_.push_back(t);
}

void ContactTracker::Queue(Kind kind, uint64_t key, float order, const std::vector<Collider*>& colliders,
                           const Collision* fromA) {
    const int a = static_cast<int>(key >> 32);
    const int b = static_cast<int>(key & 0xffffffffu);
    Event& e = events_.emplace_back();
    e.kind = kind;
    e.order = order;
    e.queued = static_cast<uint32_t>(events_.size());
    e.a = a;
    e.b = b;
    e.serialA = serials_[static_cast<size_t>(a)];
    e.serialB = serials_[static_cast<size_t>(b)];
    e.ca.Reset(colliders[static_cast<size_t>(a)]);
    e.cb.Reset(colliders[static_cast<size_t>(b)]);
    if (fromA) e.fromA = *fromA;
}

void ContactTracker::EndStep(const std::vector<Collider*>& colliders) {
    std::sort(overlaps_.begin(), overlaps_.end());
    overlaps_.erase(std::unique(overlaps_.begin(), overlaps_.end()), overlaps_.end());
    // Each pair keeps its first crossing (two swept triggers may both report it).
    std::sort(crossings_.begin(), crossings_.end(), [](const Crossing& x, const Crossing& y) {
        return x.key != y.key ? x.key < y.key : x.fraction < y.fraction;
    });
    crossings_.erase(std::unique(crossings_.begin(), crossings_.end(),
                                 [](const Crossing& x, const Crossing& y) { return x.key == y.key; }),
                     crossings_.end());
    // The lists are sorted by key: each loop walks the others alongside. An event's order is the
    // fraction of its pair's crossing, 0 when it has none.
    const auto orderOf = [](const Crossing* c) { return c ? c->fraction : 0.f; };
    {
        SortedWalk<uint64_t> last(lastOverlaps_);
        SortedWalk<Crossing> crossed(crossings_);
        for (uint64_t key : overlaps_)
            Queue(last.Find(key) ? Kind::Stay : Kind::Enter, key, orderOf(crossed.Find(key)), colliders, nullptr);
    }
    {
        SortedWalk<uint64_t> now(overlaps_);
        SortedWalk<Crossing> crossed(crossings_);
        for (uint64_t key : lastOverlaps_)
            if (!now.Find(key)) Queue(Kind::Exit, key, orderOf(crossed.Find(key)), colliders, nullptr);
    }
    // Passed through within the step: in and out at once.
    SortedWalk<uint64_t> now(overlaps_), last(lastOverlaps_);
    for (const Crossing& c : crossings_) {
        if (now.Find(c.key) || last.Find(c.key)) continue;
        Queue(Kind::Enter, c.key, c.fraction, colliders, nullptr);
        Queue(Kind::Exit, c.key, c.fraction, colliders, nullptr);
    }
    std::swap(overlaps_, lastOverlaps_);

    // A pair may be reported by more than one manifold: only its first record counts.
    std::sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
    for (size_t i = 0; i < touches_.size(); ++i) {
        const Touch& t = touches_[i];
        if (i > 0 && touches_[i - 1].key == t.key) continue;
        touching_.push_back(t.key);
        if (!std::binary_search(lastTouching_.begin(), lastTouching_.end(), t.key))
            Queue(Kind::Collision, t.key, 0.f, colliders, &t.fromA);
    }
    std::swap(touching_, lastTouching_);
    // The events stay where they were queued (each carries a collision record): only their
    // positions are put in order, of contact along the motion and then as queued. Most events
    // (plain overlaps, touches) have order 0 and are in order already: only the others are
    // sorted, then merged in.
    sequence_.clear();
    ordered_.clear();
    for (size_t i = 0; i < events_.size(); ++i)
        (events_[i].order == 0.f ? sequence_ : ordered_).push_back(static_cast<uint32_t>(i));
    if (ordered_.empty()) return;
    const auto before = [this](uint32_t x, uint32_t y) {
        const Event& a = events_[x];
        const Event& b = events_[y];
        return a.order != b.order ? a.order < b.order : a.queued < b.queued;
    };
    std::sort(ordered_.begin(), ordered_.end(), before);
    size_t zeros = sequence_.size(), others = ordered_.size();
    sequence_.resize(zeros + others);
    for (size_t at = sequence_.size(); others > 0;) {  // from the back, into the room behind the zeros
        if (zeros > 0 && before(ordered_[others - 1], sequence_[zeros - 1]))
            sequence_[--at] = sequence_[--zeros];
        else
            sequence_[--at] = ordered_[--others];
    }
}

void ContactTracker::Forget(int record) {
    auto involves = [record](uint64_t key) {
        return static_cast<int>(key >> 32) == record || static_cast<int>(key & 0xffffffffu) == record;
    };
    std::erase_if(lastOverlaps_, involves);
    std::erase_if(lastTouching_, involves);
}

bool ContactTracker::Live(const Event& e) const {
    return e.ca && e.cb && serials_[static_cast<size_t>(e.a)] == e.serialA &&
           serials_[static_cast<size_t>(e.b)] == e.serialB;
}

bool ContactTracker::Kept(const Event& e) const {
    return serials_[static_cast<size_t>(e.a)] == e.serialA && serials_[static_cast<size_t>(e.b)] == e.serialB;
}

bool ContactTracker::Send(const Event& e, Collider& self, Collider& other, const Collision* collision) {
    GameObject& object = self.gameObject();
    // Re-read the list each time: a hook may add or remove components. Only a hook can end a side
    // (the caller has just found both live), so they are checked again once one has run. Ending
    // one (disabling, deactivating, destroying) takes it out of the service, which changes its
    // serial: after a hook, the serials alone tell.
    bool hooked = false;  // since both sides were last found live
    for (size_t i = 0; i < object.components().size(); ++i) {
        if (hooked && !Kept(e)) return false;
        hooked = false;
        Component& c = *object.components()[i];
        if (!c.isActiveAndEnabled()) continue;
        hooked = true;
        try {
            switch (e.kind) {
                case Kind::Enter: c.OnTriggerEnter(other); break;
                case Kind::Stay: c.OnTriggerStay(other); break;
                case Kind::Exit: c.OnTriggerExit(other); break;
                case Kind::Collision: c.OnCollisionEnter(*collision); break;
            }
        } catch (const std::exception& ex) {
            Log::Error(std::string("Error in a contact hook of '") + object.name + "': " + ex.what());
        }
    }
    return !hooked || Kept(e);
}

void ContactTracker::Deliver() {
    for (const uint32_t i : sequence_) {
        const Event& e = events_[i];
        if (!Live(e)) continue;
        Collision fromB;
        if (e.kind == Kind::Collision) {
            fromB = e.fromA;
            fromB.collider = e.ca.Get();
            fromB.relativeVelocity = -e.fromA.relativeVelocity;
            for (int k = 0; k < fromB.contactCount; ++k) {
                ContactPoint& p = fromB.contacts[static_cast<size_t>(k)];
                std::swap(p.thisCollider, p.otherCollider);
                p.normal = -p.normal;
            }
        }
        if (!Send(e, *e.ca, *e.cb, &e.fromA)) continue;
        Send(e, *e.cb, *e.ca, &fromB);
    }
    events_.clear();
    sequence_.clear();
}

}  // namespace qm
