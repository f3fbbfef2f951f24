/*
 * Keeps a finger's drag and the game's axes apart: Press, Drag and Release change only the drag,
 * and axes_ changes only through SetAxes.
 */
#include "engine/input/Joystick.h"

#include <glm/geometric.hpp>

namespace qm {
namespace {
Vec2 ClampToUnit(Vec2 v) {
    const float len = glm::length(v);
    // Shorter vectors pass through undivided, so a zero deflection never divides by zero.
    return len > 1.f ? v / len : v;
}
}  // namespace

Vec2 Joystick::TouchDeflection() const {
    if (!IsTouched() || radius <= 0.f) return Vec2(0.f);
    return ClampToUnit((current_ - centre_) / radius);
}

Vec2 Joystick::Knob() const { return centre_ + TouchDeflection() * radius; }

void Joystick::Press(int pointerId, Vec2 at) {
    pointerId_ = pointerId;
    centre_ = at;
    current_ = at;
}

void Joystick::Release() {
    pointerId_ = -1;
    current_ = centre_;
}

void Joystick::SetAxes(Vec2 deflection) {
    const Vec2 v = ClampToUnit(deflection);
    axes_ = glm::length(v) < deadZone ? Vec2(0.f) : v;
}

}  // namespace qm
