/*
 * Stores a key name in the event's fixed buffer, cut to fit and null-terminated.
 */
#include "engine/input/InputEvent.h"

#include <algorithm>

namespace qm {

void InputEvent::SetKey(std::string_view name) {
    const size_t n = std::min(name.size(), kMaxKeyName);
    std::copy_n(name.data(), n, key.data());
    key[n] = '\0';
}

}  // namespace qm
