/*
 * Splits text with colour tags into runs of one colour each. Parse scans the string once with the
 * open colours on a stack: at a valid tag it flushes the text gathered since runStart in the
 * colour on top, then changes the stack. Runs wraps Parse with a cache of one text, keyed by the
 * source and the rich flag.
 */
#include "engine/ui/RichText.h"

#include <optional>

#include "engine/core/Log.h"

namespace qm {
namespace {
constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<Color> ParseColor(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    // A hash and six or eight digits: the even digit count lets the loop below read pairs without
    // passing the end.
    if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return std::nullopt;
    float channel[4] = {1, 1, 1, 1};
    for (size_t i = 1, k = 0; i < v.size(); i += 2, ++k) {
        const int hi = Hex(v[i]), lo = Hex(v[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // "#ff8000" gives 1, 128 / 255 (about 0.5) and 0; without a fourth pair alpha stays 1.
        channel[k] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    return Color{channel[0], channel[1], channel[2], channel[3]};
}

void Append(std::vector<TextRun>& out, std::string_view text, const std::vector<Color>& stack) {
    if (text.empty()) return;
    const bool hasColor = !stack.empty();
    const Color color = hasColor ? stack.back() : Color{};
    // Text in the same colour as the last run joins it, so a tag repeating the current colour does
    // not split a run.
    if (!out.empty() && out.back().hasColor == hasColor && (!hasColor || out.back().color == color)) {
        out.back().text.append(text);
        return;
    }
    out.push_back(TextRun{std::string(text), hasColor, color});
}
}  // namespace

void RichText::Parse(std::string_view s, bool rich, std::vector<TextRun>& out) {
    out.clear();
    if (!rich) {
        Append(out, s, {});
        return;
    }
    std::vector<Color> stack;
    size_t runStart = 0;
    size_t i = 0;
    auto flush = [&](size_t end) { Append(out, s.substr(runStart, end - runStart), stack); };
    while (i < s.size()) {
        if (s[i] != '<') {
            ++i;
            continue;
        }
        const std::string_view rest = s.substr(i);
        // With no colour open the tag fails this test and falls through to be kept as text.
        if (rest.starts_with(kClose) && !stack.empty()) {
            flush(i);
            stack.pop_back();
            i += kClose.size();
            runStart = i;
            continue;
        }
        if (rest.starts_with(kOpen)) {
            const size_t end = rest.find('>');
            // A tag with no '>' gets an empty value, which ParseColor rejects, so end is used
            // below only when it was found.
            const std::string_view value = end == std::string_view::npos
                                               ? std::string_view{}
                                               : rest.substr(kOpen.size(), end - kOpen.size());
            if (auto color = ParseColor(value)) {
                // Flushed before the push, because the text so far belongs to the outer colour:
                // "a<color=#ff0000>b" gives "a" uncoloured, then "b" red.
                flush(i);
                stack.push_back(*color);
                i += end + 1;
                runStart = i;
                continue;
            }
            Log::Warning("Rich text: bad colour tag in \"" + std::string(s) + "\"");
        }
        // runStart stays put, so the character remains part of the current run.
        ++i;  // an ordinary '<'
    }
    flush(s.size());
}

const std::vector<TextRun>& RichText::Runs(const std::string& source, bool rich) {
    if (!valid_ || rich != rich_ || source != source_) {
        source_ = source;
        rich_ = rich;
        valid_ = true;
        Parse(source_, rich_, runs_);
    }
    // This refers to the cache itself: a later call with another text or flag overwrites it.
    return runs_;
}

}  // namespace qm
