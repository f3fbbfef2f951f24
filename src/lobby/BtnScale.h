#pragma once
// A button that shrinks while pressed and bounces when released (tweens on unscaled time, so
// they run while the game is paused).
#include <map>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/PointerHandler.h"

namespace qm {
class Button;
class GameObject;
}  // namespace qm

enum class ButtonSoundType { Common = 0, None = 1 };

class BtnScale : public qm::Component, public qm::PointerHandler {
public:
    qm::Handle<qm::Button> _btn;
    qm::Handle<qm::GameObject> _scaleObj;
    qm::Handle<qm::GameObject> _tsBtn;
    qm::Vec3 _vecScale{1.f};
    bool _aniScale = true;
    bool _touchDown = false;
    ButtonSoundType _soundType = ButtonSoundType::Common;  // declared; not used
    static inline std::map<ButtonSoundType, std::string> _buttonSounds;  // declared; not used

    void OnCreate() override;
    void visit(qm::FieldVisitor& v) override;
    void OnPointerDown(const qm::PointerEvent& e) override;
    void OnPointerUp(const qm::PointerEvent& e) override;
    void OnPointerClick(const qm::PointerEvent& e) override;

private:
    bool Usable() const;  // no button, or an interactable one
    void Bounce();
};
