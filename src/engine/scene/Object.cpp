/*
 * Gives each Object a slot and that slot's current generation, reusing freed slots before growing
 * the table. Generations start at 1, so after one destruction the next owner of slot 0 gets 2.
 */
#include "engine/scene/Object.h"

namespace qm {

const std::vector<uint32_t>* ObjectRegistry::generations_ = nullptr;

std::vector<uint32_t>& ObjectRegistry::Generations() {
    static std::vector<uint32_t> generations;
    generations_ = &generations;
    return generations;
}

std::vector<uint32_t>& ObjectRegistry::FreeSlots() {
    static std::vector<uint32_t> slots;
    return slots;
}

Object::Object() { Acquire(); }
Object::Object(const Object&) { Acquire(); }

void Object::Acquire() {
    auto& gens = ObjectRegistry::Generations();
    auto& free = ObjectRegistry::FreeSlots();
    if (!free.empty()) {
        slot_ = free.back();
        free.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(gens.size());
        gens.push_back(1);
    }
    generation_ = gens[slot_];
}

void Object::Invalidate() {
    auto& gens = ObjectRegistry::Generations();
    // Bumps once only: a second call, such as the destructor's, finds the generations already
    // different.
    if (gens[slot_] == generation_) ++gens[slot_];
}

Object::~Object() {
    Invalidate();
    ObjectRegistry::FreeSlots().push_back(slot_);
}

}  // namespace qm
