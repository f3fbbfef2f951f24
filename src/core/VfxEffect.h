#pragma once
// The component on every EffectPool template (particles, area markers, HP bars, damage numbers,
// drops). Init starts a life; the tick counts it down and sends the effect back to EffectPool,
// and can switch the effect's own collider on and off at set times (effects that hit).
// duration -1 means the owner returns the effect itself; 0 becomes 1 at Init.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace qm {
class Collider;
}

class VfxEffect : public qm::Component {
public:
    float duration = 1.f;
    float _timer = 0.f;
    bool _isTriggerTimer = false;
    float _colliderOnTimer = 0.f;
    float _colliderOffTimer = 0.f;
    std::string _sound;

    void visit(qm::FieldVisitor& v) override;

    // A new life: clock to 0, collider (if timed) found and switched off, duration 0 -> 1.
    void Init();
    void Tick() override;
    // Local rotation looking along `normal` (an effect laid on a surface).
    void SetRotEffect(qm::Vec3 normal);
    // The template's own sound, once; bound from the template's events.
    void EffectSoundOn();

private:
    bool _isTriggered = false;
    qm::Handle<qm::Collider> _collider;
};
