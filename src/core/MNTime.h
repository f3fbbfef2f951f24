#pragma once
// Slow-motion toggle: each press of "Fire1" switches the global time scale between 1 and 0.7 and
// scales the physics step with it, so physics keeps its number of steps per scaled second.
#include "engine/input/KeptButton.h"
#include "engine/scene/Component.h"

class MNTime : public qm::Component {
public:
    void OnCreate() override;
    void Tick() override;

private:
    float _fixedDeltaTime = 0.f;  // physics step at normal speed, read once at creation
    // The world's input service (from the first tick) and its "Fire1", kept while the bindings
    // are the ones it was found in: looked up by name every frame, it was most of the tick.
    qm::InputSystem* input_ = nullptr;
    qm::KeptButton fire_;
};
