/*
 * Formats a spec problem as one line of place, column, value and message, passing each text
 * through an escaper that decodes UTF-8 one character at a time.
 */
#include "data/SpecProblem.h"

#include <cstdio>

namespace {

// Length of the printable UTF-8 character at `i`, 0 when the byte there is not one. C1 controls
// (U+0080..U+009F) count as unprintable: terminals act on them as on ESC sequences.
size_t PrintableLength(const std::string& s, size_t i) {
    // Reading past the end gives 0, which is not a continuation byte, so a character cut off at
    // the end counts as malformed.
    const auto at = [&](size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
    const unsigned c = at(i);
    if (c >= 0x20 && c < 0x7F) return 1;
    const auto follows = [&](size_t k) { return (at(k) & 0xC0u) == 0x80u; };
    // Lead bytes C0 and C1 fall through to 0, because they could only begin overlong forms.
    if (c >= 0xC2 && c <= 0xDF) return follows(i + 1) && !(c == 0xC2 && at(i + 1) < 0xA0) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        const unsigned b1 = at(i + 1);
        if (!follows(i + 1) || !follows(i + 2)) return 0;
        if ((c == 0xE0 && b1 < 0xA0) || (c == 0xED && b1 >= 0xA0)) return 0;  // overlong, surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        const unsigned b1 = at(i + 1);
        if (!follows(i + 1) || !follows(i + 2) || !follows(i + 3)) return 0;
        if ((c == 0xF0 && b1 < 0x90) || (c == 0xF4 && b1 >= 0x90)) return 0;  // overlong, above U+10FFFF
        return 4;
    }
    return 0;
}

std::string Visible(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        // Doubling the backslash keeps a literal \x07 typed in the file distinct from an escaped
        // control byte.
        if (text[i] == '\\') {
            out += "\\\\";
            ++i;
            continue;
        }
        if (const size_t n = PrintableLength(text, i)) {
            out.append(text, i, n);
            i += n;
            continue;
        }
        // Only one byte is consumed, so decoding resumes at the next one and a valid character
        // after a stray byte is still shown.
        const unsigned char c = static_cast<unsigned char>(text[i++]);
        if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else {
            // Four characters such as \x07 plus the terminating zero.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

}  // namespace

bool SpecProblem::HasUnprintable(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const size_t n = PrintableLength(text, i);
        if (n == 0) return true;
        i += n;
    }
    return false;
}

std::string SpecProblem::Describe() const {
    std::string out = Visible(file);
    if (line > 0) {
        out += ":" + std::to_string(line);
        if (cell > 0) out += ":" + std::to_string(cell);
    }
    out += ": ";
    if (!column.empty()) out += "column " + Visible(column) + ": ";
    // An empty cell still prints as "" when its position is known, so the reader sees that it was
    // blank.
    if (cell > 0 || !value.empty()) out += "\"" + Visible(value) + "\" ";
    out += Visible(message);
    return out;
}
