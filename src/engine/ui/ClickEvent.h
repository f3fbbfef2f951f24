#pragma once
// A button's click listeners: add one, remove all, invoke in the order added. A listener may
// change the listeners while running; the change applies from the next click.
#include <cstddef>
#include <functional>
#include <vector>

namespace qm {

class ClickEvent {
public:
    void AddListener(std::function<void()> listener);
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }
    void Invoke();

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace qm
