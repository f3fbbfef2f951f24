/*
 * Classifies a sprite name by a chain of case-sensitive tests in which the first match decides,
 * and returns a glyph only for icon names.
 */
#include "frontend/SpriteArt.h"

#include <array>
#include <utility>

namespace qm {

SpriteArt SpriteArt::For(std::string_view name) {
    if (name.empty()) return {SpriteArtKind::Rect};
    if (name == "Circle" || name == "Disc") return {SpriteArtKind::Ellipse};
    if (name.starts_with("Icon")) {
        static constexpr std::array<std::pair<std::string_view, const char*>, 13> icons = {{
            {"Skill", "\u2605"}, {"Dodge", "\u00bb"}, {"Pause", "\u275a\u275a"}, {"Sound", "\u266a"},
            {"Music", "\u266b"}, {"Heart", "\u2665"}, {"Gold", "\u25cf"},       {"Gem", "\u25c6"},
            {"Key", "\u26b7"},   {"Close", "\u2716"}, {"Gear", "\u2699"},       {"Star", "\u2606"},
            {"Sword", "\u2694"},
        }};
        // Table order settles names with several keywords: "IconGoldKey" takes the Gold glyph
        // because Gold is listed before Key.
        for (const auto& [word, glyph] : icons)
            if (name.find(word) != std::string_view::npos) return {SpriteArtKind::Glyph, glyph};
        // An icon name without a known keyword still draws something visible, a filled square.
        return {SpriteArtKind::Glyph, "\u25a0"};
    }
    return {SpriteArtKind::Panel};
}

}  // namespace qm
