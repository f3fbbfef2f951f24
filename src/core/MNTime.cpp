#include "core/MNTime.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Time.h"

QM_REGISTER_COMPONENT(MNTime);

void MNTime::OnCreate() { _fixedDeltaTime = qm::Time::FixedDeltaTime(); }

void MNTime::Tick() {
    if (!input_) input_ = &qm::Input::System();
    if (fireStamp_ != input_->bindingStamp()) {
        fire_ = input_->FindButton("Fire1");
        fireStamp_ = input_->bindingStamp();
    }
    if (!fire_) {
        qm::Input::GetButtonDown("Fire1");  // warns of the undefined name, once, as every reader does
        return;
    }
    if (fire_->pressedFrame != input_->Frame()) return;
    // Any scale other than exactly 1 (a pause at 0 included) goes back to normal speed.
    const float scale = qm::Time::TimeScale() == 1.f ? 0.7f : 1.f;
    qm::Time::SetTimeScale(scale);
    qm::Time::SetFixedDeltaTime(_fixedDeltaTime * scale);
}
