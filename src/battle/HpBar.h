#pragma once
// Screen-space health bar. Each SetValue slides the bar linearly from where it stands to the new
// fraction in 0.1 s (one value tween per bar, kept and restarted), and prints the number on the
// optional label. Pooled bars keep their tween across uses.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Tween.h"

namespace qm {
class Camera;
class RectTransform;
class Slider;
class Text;
}  // namespace qm

class HpBar : public qm::Component {
public:
    qm::Handle<qm::Slider> _slide;
    qm::Handle<qm::Text> _text;  // may be absent
    qm::Tween _slidTweener;

    void visit(qm::FieldVisitor& v) override;
    void OnStart() override;
    void OnDestroy() override;

    // Label shows `current` as an integer.
    void SetValue(int current, int max);
    // Label shows `current` in general floating-point format. The actors use this form.
    void SetValue(float current, float max);

    // Places the bar on the screen point where `camera` sees `world` now (every physics step for
    // every bar on show).
    void Follow(const qm::Camera& camera, const qm::Vec3& world);

private:
    void CreateTweener();
    void SlideTo(float fraction);

    // The bar's own rect, kept from the last look-up while it lives: among the object's
    // components each step it cost a fifth of the placement.
    qm::Handle<qm::RectTransform> rect_;
};
