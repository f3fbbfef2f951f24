#pragma once
// A floating on-screen stick: it centres where the finger lands and reads the drag from there,
// in units of `radius` (canvas units), clamped to the unit circle. The axes the game reads combine
// the stick with the keys and the gamepad (InputSystem decides which source counts each frame).
// Inside the dead zone the stick reads zero; beyond it, its true deflection.
#include <string>

#include "engine/core/Math.h"

namespace qm {

class Joystick {
public:
    explicit Joystick(std::string name) : name_(std::move(name)) {}

    float radius = 150.f;    // canvas units for a full push
    float deadZone = 0.15f;  // fraction of a full push

    const std::string& name() const { return name_; }
    float Horizontal() const { return axes_.x; }
    float Vertical() const { return axes_.y; }
    Vec2 Axes() const { return axes_; }

    // The touch stick, for drawing: held, where it centres, where the knob is (canvas units).
    bool IsTouched() const { return pointerId_ >= 0; }
    int PointerId() const { return pointerId_; }
    Vec2 Centre() const { return centre_; }
    Vec2 Knob() const;
    // The touch deflection before the dead zone, clamped to the unit circle.
    Vec2 TouchDeflection() const;

    void Press(int pointerId, Vec2 at);
    void Drag(Vec2 to) { current_ = to; }
    void Release();

    // Sets the axes from a deflection, applying the dead zone.
    void SetAxes(Vec2 deflection);

private:
    std::string name_;
    int pointerId_ = -1;
    Vec2 centre_{0.f};
    Vec2 current_{0.f};
    Vec2 axes_{0.f};
};

}  // namespace qm
