/*
 * Matches key names without regard to case, for buttons and held keys alike.
 */
#include "engine/input/InputButton.h"

#include <algorithm>
#include <cctype>

namespace qm {

bool SameKey(std::string_view a, std::string_view b) {
    // Sizes go first, as this form of equal reads a.size() characters from b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool InputButton::Binds(std::string_view key) const {
    return std::any_of(keys_.begin(), keys_.end(), [&](const std::string& k) { return SameKey(k, key); });
}

}  // namespace qm
