#pragma once
// A damage number: a pooled 3D text that rises 3 units in 0.3 s from where a monster was hit,
// faces the way the HUD camera looks, and returns its VfxEffect to EffectPool when the rise
// completes. The rise tween is built on first use and restarted for every later number.
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Tween.h"

namespace qm {
class Text3D;
}

class TxtDamage : public qm::Component {
public:
    qm::Handle<qm::Text3D> _txtDamagePro;
    qm::Tween _damageTweener;
    // Kept with the class's declared fields; the number neither fades nor reads a stored height.
    qm::Tween _fadeTweener;
    float _posY = 0.f;
    qm::Vec3 _endPos{0.f};
    float _fontSize = 0.f;  // the text's size at creation; fonrSizeScale scales it

    void visit(qm::FieldVisitor& v) override;
    void OnCreate() override;
    void LateTick() override;

    // No colour means white, whatever the template's text colour was.
    void SetValue(qm::Vec3 startPos, const std::string& message, float fonrSizeScale,
                  std::optional<qm::Color> color = std::nullopt);
    // The damage truncated toward zero, in decimal.
    void SetValue(qm::Vec3 startPos, float damage, float fonrSizeScale,
                  std::optional<qm::Color> color = std::nullopt);
};
