#pragma once
// Identity for everything a handle can point at (scene objects and components).
// Each live Object owns a slot in a process-wide table; destroying it bumps the slot's generation,
// so every handle to it reads as empty from then on, even while its memory waits to be freed.
#include <cstdint>
#include <vector>

namespace qm {

class ObjectRegistry {
public:
    static bool Alive(uint32_t slot, uint32_t generation) {
        const std::vector<uint32_t>* generations = generations_;
        return generations && slot < generations->size() && (*generations)[slot] == generation;
    }

private:
    friend class Object;
    static std::vector<uint32_t>& Generations();
    static std::vector<uint32_t>& FreeSlots();
    // The table Generations() holds, once an object exists; handles read it through this pointer
    // rather than calling into the engine library at every check. Null before the first object.
    static const std::vector<uint32_t>* generations_;
};

class Object {
public:
    Object();
    // A copy is a new object with an identity of its own.
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    uint32_t Slot() const { return slot_; }
    uint32_t Generation() const { return generation_; }
    // False once destroyed (immediately on destruction, before the memory goes).
    bool IsAlive() const { return ObjectRegistry::Alive(slot_, generation_); }

protected:
    // Marks the object destroyed for every handle. Idempotent.
    void Invalidate();

private:
    void Acquire();
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace qm
