#pragma once
// The enabled components of one kind, kept by the service that walks them every frame. Components
// add themselves when enabled and leave when disabled, so a frame never searches the scene.
// Each component remembers its slot (Component::listSlot_; a component sits in one such list, the
// one of its kind), so adding and removing cost the same with ten or ten thousand enabled.
// Room is taken when components are created (Expect) rather than when they are enabled: a list
// never holds more than exist, so a pooled copy enabling mid-battle never grows the vector.
#include <algorithm>
#include <vector>

#include "engine/scene/Component.h"

namespace qm {

template <class T>
class ComponentList {
public:
    void Add(T* c) {
        if (Contains(c)) return;
        Component& slot = *c;
        slot.listSlot_ = static_cast<int>(items_.size());
        items_.push_back(c);
    }
    // Order is not kept: the last takes the leaver's slot, so removal is cheap for pooled objects.
    void Remove(T* c) {
        if (!Contains(c)) return;
        Component& slot = *c;
        const int at = slot.listSlot_;
        T* last = items_.back();
        items_[static_cast<size_t>(at)] = last;
        static_cast<Component&>(*last).listSlot_ = at;
        items_.pop_back();
        slot.listSlot_ = -1;
    }
    // One more (or one fewer) component of this kind exists: keeps room for all of them enabled.
    // Doubling keeps creating thousands cheap.
    void Expect() {
        ++expected_;
        if (items_.capacity() < expected_) items_.reserve(std::max(expected_, 2 * items_.capacity()));
    }
    void Forget() {
        if (expected_ > 0) --expected_;
    }
    // The slot is checked against the list, so a component listed in another world's service is
    // never taken for one of ours.
    bool Contains(const T* c) const {
        const int at = static_cast<const Component&>(*c).listSlot_;
        return at >= 0 && static_cast<size_t>(at) < items_.size() && items_[static_cast<size_t>(at)] == c;
    }
    const std::vector<T*>& items() const { return items_; }
    size_t size() const { return items_.size(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<T*> items_;
    size_t expected_ = 0;
};

}  // namespace qm
