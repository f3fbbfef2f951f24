#pragma once
// Procedural stand-ins for the sprites content names, until art exists: an empty name is a plain
// rectangle; "Circle" and "Disc" fill an ellipse; names starting with "Icon" draw a font glyph
// chosen by a keyword in the name (Skill, Dodge, Pause, Sound, Music, Heart, Gold, Gem, Key,
// Close, Gear, Star, Sword); every other name is a rounded panel.
#include <string_view>

namespace qm {

enum class SpriteArtKind { Rect, Ellipse, Glyph, Panel };

struct SpriteArt {
    SpriteArtKind kind = SpriteArtKind::Rect;
    const char* glyph = nullptr;  // UTF-8, for Glyph

    static SpriteArt For(std::string_view spriteName);
};

}  // namespace qm
