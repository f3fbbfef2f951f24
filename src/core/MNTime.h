#pragma once
// Slow-motion toggle: each press of "Fire1" switches the global time scale between 1 and 0.7 and
// scales the physics step with it, so physics keeps its number of steps per scaled second.
#include "engine/scene/Component.h"

class MNTime : public qm::Component {
public:
    void OnCreate() override;
    void Tick() override;

private:
    float _fixedDeltaTime = 0.f;  // physics step at normal speed, read once at creation
};
