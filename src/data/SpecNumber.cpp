/*
 * Trims and screens a cell's text, then converts it with from_chars, which ignores the locale.
 */
#include "data/SpecNumber.h"

#include <charconv>
#include <system_error>

namespace {

// Strips blanks and a leading '+', which from_chars does not take; false when nothing is left
// that could start a number.
bool Prepare(std::string_view& text, bool allowPoint) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // Without this, "+-5" would pass as -5 once the plus is gone.
        if (!text.empty() && text.front() == '-') return false;
    }
    const size_t first = !text.empty() && text.front() == '-' ? 1 : 0;
    if (first >= text.size()) return false;
    const char c = text[first];
    // from_chars would accept "inf" and "nan" for floats, so the first character after the sign
    // must be a digit or, for floats, a point.
    return (c >= '0' && c <= '9') || (allowPoint && c == '.');
}

template <class T>
bool Convert(std::string_view text, T& out) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Stopping early is a failure too: "12x" ends at the x, and "1.5" as an int ends at the point.
    // On failure the caller's value is left untouched.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

}  // namespace

bool SpecNumber::ToInt(std::string_view text, int& out) { return Prepare(text, false) && Convert(text, out); }

bool SpecNumber::ToFloat(std::string_view text, float& out) {
    return Prepare(text, true) && Convert(text, out);
}
