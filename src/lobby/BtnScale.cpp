/*
 * Plays a click sound and animates a scale in answer to pointer presses. OnCreate finds the button
 * and stores the resting scale; a press shrinks the target, and a release runs the bounce through
 * the click handler.
 */
#include "lobby/BtnScale.h"

#include "core/MGSound.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"

QM_REGISTER_COMPONENT(BtnScale);

void BtnScale::visit(qm::FieldVisitor& v) {
    v.Ref("_scaleObj", _scaleObj);
    v.Field("_aniScale", _aniScale);
    v.Enum("_soundType", _soundType, {"Common", "None"});
}

void BtnScale::OnCreate() {
    _btn.Reset(GetComponent<qm::Button>());
    if (!_btn) return;
    _tsBtn.Reset(_scaleObj ? _scaleObj.Get() : &gameObject());
    // The tweens aim at values derived from this stored scale, not from the current one, so
    // repeated presses do not drift.
    _vecScale = _tsBtn->transform().localScale();
}

bool BtnScale::Usable() const { return !_btn || _btn->IsInteractable(); }

void BtnScale::OnPointerDown(const qm::PointerEvent&) {
    if (_btn && !_btn->IsInteractable()) return;
    _touchDown = true;
    MGSound::Instance()->PlayEffectSound("Click");
    if (_aniScale && _btn && _tsBtn)
        qm::Tweens::Scale(_tsBtn->transform(), _vecScale - qm::Vec3(0.1f), 0.15f).SetUpdate(qm::UpdateMode::Unscaled);
}

void BtnScale::OnPointerUp(const qm::PointerEvent& e) {
    if (!Usable() || !_touchDown) return;
    _touchDown = false;
    OnPointerClick(e);
}

void BtnScale::OnPointerClick(const qm::PointerEvent&) {
    if (Usable() && _aniScale && _btn) Bounce();
}

void BtnScale::Bounce() {
    if (!_tsBtn) return;
    qm::Transform& t = _tsBtn->transform();
    // Stops the press tween, which may still be running after a quick tap and would write to the
    // same scale. From a resting scale of 1 the bounce then goes to 1.15, 0.9 and back to 1 in 0.3
    // seconds.
    qm::Tweens::Kill(t);
    qm::Sequence s = qm::Tweens::NewSequence();
    s.Append(qm::Tweens::Scale(t, _vecScale + qm::Vec3(0.15f), 0.1f))
        .Append(qm::Tweens::Scale(t, _vecScale - qm::Vec3(0.1f), 0.1f))
        .Append(qm::Tweens::Scale(t, _vecScale, 0.1f));
    s.SetUpdate(qm::UpdateMode::Unscaled);
}
