#include "core/VfxEffect.h"

#include "core/EffectPool.h"
#include "core/MGSound.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Time.h"
#include "engine/ui/SceneAction.h"

QM_REGISTER_COMPONENT(VfxEffect);
QM_REGISTER_SCENE_ACTION(VfxEffect, EffectSoundOn);

void VfxEffect::visit(qm::FieldVisitor& v) {
    v.Field("duration", duration);
    v.Field("_timer", _timer);
    v.Field("_isTriggerTimer", _isTriggerTimer);
    v.Field("_colliderOnTimer", _colliderOnTimer);
    v.Field("_colliderOffTimer", _colliderOffTimer);
    v.Field("_sound", _sound);
}

void VfxEffect::Init() {
    _isTriggered = false;
    _timer = 0.f;
    if (_isTriggerTimer) {
        _collider.Reset(GetComponent<qm::Collider>());
        if (_collider) _collider->SetEnabled(false);
    }
    if (duration == 0.f) duration = 1.f;
}

void VfxEffect::Tick() {
    if (duration == -1.f) return;
    _timer += qm::Time::DeltaTime();
    if (_isTriggerTimer) {
        if (_timer >= _colliderOnTimer && !_isTriggered && _collider) {
            _isTriggered = true;
            _collider->SetEnabled(true);
        }
        // Not an else: an off time before the on time switches it off in the same frame.
        if (_timer >= _colliderOffTimer && _isTriggered && _collider) _collider->SetEnabled(false);
    }
    if (duration <= _timer) {
        // Back to the scene root first, so a parent that moves on or is destroyed cannot take
        // the pooled copy with it.
        transform().SetParent(nullptr);
        EffectPool::Instance()->ReturnObject(this);
    }
}

void VfxEffect::SetRotEffect(qm::Vec3 normal) { transform().SetLocalRotation(qm::LookRotation(normal)); }

void VfxEffect::EffectSoundOn() {
    if (_sound.empty()) return;
    MGSound::Instance()->PlayEffectSound(_sound, false);
}
