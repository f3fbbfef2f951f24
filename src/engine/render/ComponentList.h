#pragma once
// The enabled components of one kind, kept by the service that walks them every frame. Components
// add themselves when enabled and leave when disabled, so a frame never searches the scene.
#include <algorithm>
#include <vector>

namespace qm {

template <class T>
class ComponentList {
public:
    void Add(T* c) {
        if (std::find(items_.begin(), items_.end(), c) == items_.end()) items_.push_back(c);
    }
    // Order is not kept: a swap with the last keeps removal cheap for pooled objects.
    void Remove(T* c) {
        auto it = std::find(items_.begin(), items_.end(), c);
        if (it == items_.end()) return;
        *it = items_.back();
        items_.pop_back();
    }
    const std::vector<T*>& items() const { return items_; }
    size_t size() const { return items_.size(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<T*> items_;
};

}  // namespace qm
