#include "engine/ui/ClickEvent.h"

#include "engine/core/Log.h"

namespace qm {

void ClickEvent::AddListener(std::function<void()> listener) {
    if (!listener) {
        Log::Warning("Button click listener is empty; ignored");
        return;
    }
    listeners_.push_back(std::move(listener));
}

void ClickEvent::Invoke() {
    // A copy: a listener that clears or adds listeners must not pull the running one away.
    const std::vector<std::function<void()>> running = listeners_;
    for (const auto& listener : running) listener();
}

}  // namespace qm
