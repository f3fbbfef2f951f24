#pragma once
// A flat sprite lying in its object's local x-y plane (area markers, warning lines, guides):
// `width` across x, `length` along y; content turns the object to lay it on the ground, and a
// local y scale of 0 hides a line's length. Sprites are procedural and named: "Disc", "Ring", "Square",
// "Strip" (a line with soft sides), "Arrow". With pivot NearEdge the sprite starts at the object
// and runs forward, as a line guide needs; Center centres it.
#include <string>

#include "engine/core/Math.h"
#include "engine/render/ListRoom.h"
#include "engine/scene/Component.h"

namespace qm {

enum class SpritePivot { Center, NearEdge };
enum class SpriteShape { Disc, Ring, Square, Strip, Arrow };

class SpriteRenderer : public Component {
public:
    std::string sprite = "Disc";
    Vec2 size{1.f, 1.f};  // width, length
    Color color{1, 1, 1, 1};
    SpritePivot pivot = SpritePivot::Center;

    void visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // The shape named by `sprite`; an unknown name draws a square and warns once per renderer.
    SpriteShape shape() const;

private:
    mutable bool warned_ = false;
    ListRoom<SpriteRenderer> room_;
};

}  // namespace qm
