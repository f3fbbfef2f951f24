#pragma once
// An attack guide: a flat sprite on the ground warning where an attack will strike, either a
// strip from a start point (a line guide) or a patch around a point (a circle guide). Showing it
// starts a short grow from nothing to its full size; Hide stops the grow where it is (the sprite
// keeps the size reached; hiding the object is up to its owner). A bullet handed a guide hides it
// when it finishes.
//
// Every form places the guide at the start point with its height raised to at least kMinHeight,
// so the sprite never sinks into the ground. A layer mask, when given, cuts a line short at the
// first collider of those layers. Content lays the sprite flat under the guide's object (a
// NearEdge strip turned to run along the object's forward axis for a line guide).
#include <cstdint>
#include <optional>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace qm {
class SpriteRenderer;
}

class Guide2D : public qm::Component {
public:
    static constexpr float kMinHeight = 0.05f;

    qm::Handle<qm::SpriteRenderer> _renderer;
    qm::Vec2 _size{0.f, 0.f};  // width, length once grown
    qm::Color _defaultColor{1.f, 1.f, 1.f, 1.f};  // not read
    bool _isDoing = false;
    float _animationTime = 0.04f;
    float _aniTicker = 0.f;

    void visit(qm::FieldVisitor& v) override;
    void Tick() override;

    // A line from the start point to endPoint, turned level along it.
    void ShowGuide(qm::Vec3 startPoint, qm::Vec3 endPoint, float width, std::optional<qm::Color> color = std::nullopt,
                   std::optional<uint32_t> layerMask = std::nullopt);
    // A line of the given length along direction (turned level).
    void ShowGuide(qm::Vec3 startPoint, qm::Vec3 direction, float width, float lenght,
                   std::optional<qm::Color> color = std::nullopt, std::optional<uint32_t> layerMask = std::nullopt);
    // A line of the given length along q's forward axis, turned to q.
    void ShowGuide(qm::Vec3 startPoint, qm::Quat q, float width, float lenght,
                   std::optional<qm::Color> color = std::nullopt, std::optional<uint32_t> layerMask = std::nullopt);
    // A circle: a square patch of the diameter around the start point.
    void ShowGuide(qm::Vec3 startPoint, float diameter, std::optional<qm::Color> color = std::nullopt);
    void Hide();
    // Guides alive now, in any world (templates and copies too): a look through a scene for
    // guides finds none while this is 0.
    static int LiveCount() { return Live::count; }

private:
    // Counts in every constructor (the registry's new, a copy's) and the destructor.
    struct Live {
        static int count;  // defined in Guide2D.cpp: one count for the whole process
        Live() { ++count; }
        Live(const Live&) { ++count; }
        Live& operator=(const Live&) { return *this; }
        ~Live() { --count; }
    };
    Live live_;

    // Starts the grow, tints the sprite and places the guide; returns the raised start point.
    qm::Vec3 Begin(qm::Vec3 startPoint, std::optional<qm::Color> color);
    // The length left after a ray from `from` along `direction` (non-zero) meets the mask.
    static float CutShort(qm::Vec3 from, qm::Vec3 direction, float length, std::optional<uint32_t> layerMask);
};
