/*
 * Places a ground sprite and grows it to its target size over _animationTime. Each ShowGuide form
 * goes through Begin, which resets the timer and position, then stores the final size and, for
 * lines, the turn; Tick alone resizes the sprite. Line forms may first shorten their length with a
 * raycast.
 */
#include "units/Guide2D.h"

#include <algorithm>

#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

QM_REGISTER_COMPONENT(Guide2D);

int Guide2D::Live::count = 0;

namespace {
constexpr float kTiny = 1e-6f;

qm::Vec3 Level(qm::Vec3 v) { return qm::Vec3(v.x, 0.f, v.z); }
// Compares squared values to avoid a root; vectors shorter than 1e-6 count as zero, since
// normalising them would give no usable direction.
bool IsZero(qm::Vec3 v) { return glm::dot(v, v) < kTiny * kTiny; }
}  // namespace

void Guide2D::visit(qm::FieldVisitor& v) {
    v.Ref("_renderer", _renderer);
    // The visitor has no two-float field: the size travels as (width, length, 0).
    qm::Vec3 size(_size, 0.f);
    v.Field("_size", size);
    // Takes back whatever the visitor wrote into the local copy; without this a loaded size would
    // be lost.
    _size = qm::Vec2(size);
    v.Field("_defaultColor", _defaultColor);
    v.Field("_isDoing", _isDoing);
    v.Field("_animationTime", _animationTime);
    v.Field("_aniTicker", _aniTicker);
}

void Guide2D::Tick() {
    if (!_isDoing) return;
    _aniTicker += qm::Time::DeltaTime();
    // Clamping makes the last frame land on the exact full size. With 0.04 s and frames of 0.016 s
    // the sprite shows 0.4, 0.8 and then 1 of its size, not 1.2.
    if (_aniTicker >= _animationTime) {
        _isDoing = false;
        _aniTicker = _animationTime;
    }
    // A template without grow time shows the full size at once instead of dividing by zero.
    const float grown = _animationTime > 0.f ? _aniTicker / _animationTime : 1.f;
    if (qm::SpriteRenderer* sprite = _renderer.Get()) sprite->size = _size * grown;
}

// Without a colour the sprite keeps the tint of its previous use. The sprite's size is untouched
// here and changes at the next Tick.
qm::Vec3 Guide2D::Begin(qm::Vec3 startPoint, std::optional<qm::Color> color) {
    _isDoing = true;
    _aniTicker = 0.f;
    if (color)
        if (qm::SpriteRenderer* sprite = _renderer.Get()) sprite->color = *color;
    startPoint.y = std::max(startPoint.y, kMinHeight);
    transform().SetPosition(startPoint);
    return startPoint;
}

float Guide2D::CutShort(qm::Vec3 from, qm::Vec3 direction, float length, std::optional<uint32_t> layerMask) {
    if (!layerMask || IsZero(direction)) return length;
    qm::RaycastHit hit;
    if (!qm::Physics::Raycast(from, direction, hit, length, *layerMask)) return length;
    // A 10-unit line that meets a collider 4 units away becomes 4 long; with no hit the caller's
    // length stands.
    return glm::distance(from, hit.point);
}

void Guide2D::ShowGuide(qm::Vec3 startPoint, qm::Vec3 endPoint, float width, std::optional<qm::Color> color,
                        std::optional<uint32_t> layerMask) {
    // Must come first: the ray and the length are measured from the raised point, not from the one
    // passed in.
    const qm::Vec3 s = Begin(startPoint, color);
    const qm::Vec3 flat = Level(endPoint - s);
    // An end point straight above or below the start has no ground direction: the guide keeps
    // its turn and no ray is cast.
    const float length = CutShort(s, flat, glm::distance(s, endPoint), layerMask);
    _size = qm::Vec2(width, length);
    if (!IsZero(flat)) transform().SetRotation(qm::LookRotation(glm::normalize(flat)));
}

void Guide2D::ShowGuide(qm::Vec3 startPoint, qm::Vec3 direction, float width, float lenght,
                        std::optional<qm::Color> color, std::optional<uint32_t> layerMask) {
    const qm::Vec3 s = Begin(startPoint, color);
    // The ray follows the direction with its slope; only the sprite's turn below is levelled.
    const float length = CutShort(s, direction, lenght, layerMask);
    _size = qm::Vec2(width, length);
    const qm::Vec3 flat = Level(direction);
    if (!IsZero(flat)) transform().SetRotation(qm::LookRotation(glm::normalize(flat)));
}

void Guide2D::ShowGuide(qm::Vec3 startPoint, qm::Quat q, float width, float lenght, std::optional<qm::Color> color,
                        std::optional<uint32_t> layerMask) {
    const qm::Vec3 s = Begin(startPoint, color);
    const float length = CutShort(s, q * qm::kForward, lenght, layerMask);
    _size = qm::Vec2(width, length);
    // The rotation is applied whole, so any tilt in q tilts the guide as well.
    transform().SetRotation(q);
}

void Guide2D::ShowGuide(qm::Vec3 startPoint, float diameter, std::optional<qm::Color> color) {
    Begin(startPoint, color);
    // A circle needs no turn and is not cut short by colliders.
    _size = qm::Vec2(diameter, diameter);
}

// Tick does nothing from here on; the next ShowGuide starts again from zero because Begin resets
// the ticker.
void Guide2D::Hide() { _isDoing = false; }
