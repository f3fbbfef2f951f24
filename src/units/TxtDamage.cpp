/*
 * Shows a message as rising text and gives the pooled object back when the rise ends. OnCreate
 * records the base font size, SetValue fills in the text and restarts a tween that is kept between
 * uses, and LateTick turns the text to match the camera. The numeric SetValue only formats its
 * damage and passes it to the string one.
 */
#include "units/TxtDamage.h"

#include "battle/MNUi.h"
#include "core/EffectPool.h"
#include "engine/camera/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text3D.h"

QM_REGISTER_COMPONENT(TxtDamage);

void TxtDamage::visit(qm::FieldVisitor& v) { v.Ref("_txtDamagePro", _txtDamagePro); }

void TxtDamage::OnCreate() {
    if (_txtDamagePro) _fontSize = _txtDamagePro->fontSize;
}

void TxtDamage::SetValue(qm::Vec3 startPos, const std::string& message, float fonrSizeScale,
                         std::optional<qm::Color> color) {
    if (!_damageTweener.IsActive()) {
        // Built once per pooled number and kept: later numbers only move its ends and restart it.
        _damageTweener = qm::Tweens::Move(transform(), qm::Vec3(0.f), 0.3f).SetSnapping(false).SetAutoKill(false);
        _damageTweener.OnComplete([this] {
            if (VfxEffect* effect = GetComponent<VfxEffect>()) EffectPool::Instance()->ReturnObject(effect);
        });
        // Held until the real ends are set below; the zero end given at creation is a placeholder.
        _damageTweener.Pause();
    }
    if (_txtDamagePro) {
        _txtDamagePro->color = color.value_or(qm::Color{1, 1, 1, 1});
        // Scaled from the recorded size, not the current one: with a base of 10, two uses at 1.5
        // both give 15, not 15 and then 22.5.
        _txtDamagePro->fontSize = _fontSize * fonrSizeScale;
        _txtDamagePro->text = message;
    }
    _endPos = startPos + qm::Vec3(0.f, 3.f, 0.f);
    _damageTweener.ChangeStartValue(startPos);
    _damageTweener.ChangeEndValue(_endPos);
    _damageTweener.Restart();
}

void TxtDamage::SetValue(qm::Vec3 startPos, float damage, float fonrSizeScale, std::optional<qm::Color> color) {
    SetValue(startPos, std::to_string(static_cast<int>(damage)), fonrSizeScale, color);
}

void TxtDamage::LateTick() {
    MNUi* ui = MNUi::Instance();
    if (!ui || !ui->_camera) return;
    // Parallel to the screen: look along the camera's forward with the camera's up.
    const qm::Quat rotation = ui->_camera->transform().rotation();
    transform().LookAt(transform().position() + rotation * qm::kForward, rotation * qm::kUp);
}
