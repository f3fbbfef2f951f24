#include "battle/HpBar.h"

#include <charconv>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

QM_REGISTER_COMPONENT(HpBar);

void HpBar::visit(qm::FieldVisitor& v) {
    v.Ref("_slide", _slide);
    v.Ref("_text", _text);
}

void HpBar::OnStart() { CreateTweener(); }

void HpBar::OnDestroy() {
    if (_slidTweener.IsActive()) _slidTweener.Kill();
}

void HpBar::CreateTweener() {
    if (_slidTweener.IsActive() || !_slide) return;
    _slidTweener = qm::Tweens::Value(*_slide, _slide->value, 1.f, 0.1f).SetEase(qm::Ease::Linear).SetAutoKill(false);
}

void HpBar::SlideTo(float fraction) {
    CreateTweener();
    if (!_slide) return;
    // From wherever the bar stands now, so a value during a slide starts from the point reached.
    _slidTweener.ChangeStartValue(_slide->value);
    _slidTweener.ChangeEndValue(fraction);
    _slidTweener.Restart();
}

// A maximum of 0 or less (no actor reports one) shows an empty bar rather than a NaN fraction.
void HpBar::SetValue(int current, int max) {
    SlideTo(max > 0 ? static_cast<float>(current) / static_cast<float>(max) : 0.f);
    if (_text) _text->text = std::to_string(current);
}

void HpBar::SetValue(float current, float max) {
    SlideTo(max > 0.f ? current / max : 0.f);
    if (_text) {
        // Shortest general form: 30 -> "30", 12.5 -> "12.5".
        char buffer[32];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, current, std::chars_format::general);
        _text->text.assign(buffer, result.ptr);
    }
}

void HpBar::Follow(const qm::Camera& camera, const qm::Vec3& world) {
    qm::RectTransform* rect = rect_.Get();
    if (!rect) {
        rect = GetComponent<qm::RectTransform>();
        if (!rect) return;
        rect_.Reset(rect);
    }
    const qm::Vec3 screen = camera.WorldToScreenPoint(world);
    rect->SetScreenPosition(qm::Vec2(screen.x, screen.y));
}
