#include "core/MNTime.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Time.h"

QM_REGISTER_COMPONENT(MNTime);

void MNTime::OnCreate() { _fixedDeltaTime = qm::Time::FixedDeltaTime(); }

void MNTime::Tick() {
    if (!input_) input_ = &qm::Input::System();
    const qm::InputButton* fire = fire_.Get(*input_, "Fire1");
    if (!fire || fire->pressedFrame != input_->Frame()) return;
    // Any scale other than exactly 1 (a pause at 0 included) goes back to normal speed.
    const float scale = qm::Time::TimeScale() == 1.f ? 0.7f : 1.f;
    qm::Time::SetTimeScale(scale);
    qm::Time::SetFixedDeltaTime(_fixedDeltaTime * scale);
}
