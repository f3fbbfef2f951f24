#pragma once
// Trigger overlaps and solid touches by pair of collider records, diffed step against step into
// enter/stay/exit and collision-enter events, then delivered to the components of both objects.
// A crossing is a pair a swept trigger touched on its way through the step: if the pair does not
// overlap at the end, it raises an enter and at once an exit (or only the exit when it overlapped
// before). Events go out in order of contact along the motion (plain overlaps count as 0).
// Delivery re-checks each side before every hook through the service's serial table (a record's
// serial changes on every register and unregister), so hooks may destroy, deactivate or rent.
// Buffers keep their capacity: steady steps allocate nothing.
#include <cstdint>
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/scene/Handle.h"

namespace qm {

class ContactTracker {
public:
    // Buffers start at a battle's size (hundreds of shots on a crowd), so one warming up never
    // grows them mid-fight.
    explicit ContactTracker(const std::vector<uint32_t>& serials);

    void BeginStep();
    void AddOverlap(int a, int b);
    // A pair touched at `fraction` (0..1) of a swept trigger's motion this step.
    void AddCrossing(int a, int b, float fraction);
    // A solid touch; `fromA` is the record seen from a (normals toward a).
    void AddTouch(int a, int b, const Collision& fromA);
    // Diffs against the last step and queues the events; `colliders` maps records to components.
    void EndStep(const std::vector<Collider*>& colliders);
    // Drops every pair of a record that left the service, without events.
    void Forget(int record);
    void Deliver();

    int OverlapCount() const { return static_cast<int>(lastOverlaps_.size()); }  // after the last step
    int PendingEvents() const { return static_cast<int>(events_.size()); }

private:
    enum class Kind { Enter, Stay, Exit, Collision };
    struct Touch {
        uint64_t key;
        Collision fromA;
    };
    struct Crossing {
        uint64_t key;
        float fraction;
    };
    struct Event {
        Kind kind;
        float order;     // fraction of the motion at the contact
        uint32_t queued; // position in the queue, to keep equal orders as queued
        int a, b;
        uint32_t serialA, serialB;
        Handle<Collider> ca, cb;
        Collision fromA;
    };
    static uint64_t Key(int a, int b);
    void Queue(Kind kind, uint64_t key, float order, const std::vector<Collider*>& colliders,
               const Collision* fromA);
    bool Live(const Event& e) const;
    bool Kept(const Event& e) const;  // both sides as Live found them (their serials unchanged)
    bool Send(const Event& e, Collider& self, Collider& other, const Collision* collision);

    const std::vector<uint32_t>& serials_;
    std::vector<uint64_t> overlaps_, lastOverlaps_;
    std::vector<Crossing> crossings_;
    std::vector<Touch> touches_;
    std::vector<uint64_t> touching_, lastTouching_;
    std::vector<Event> events_;
    std::vector<uint32_t> sequence_;  // positions in events_, in the order of delivery
    std::vector<uint32_t> ordered_;   // positions of the events ordered along a motion (EndStep's)
};

}  // namespace qm
