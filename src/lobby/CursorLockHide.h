#pragma once
// Hides the mouse cursor at start and keeps it locked to the window every tick.
#include "engine/scene/Component.h"

class CursorLockHide : public qm::Component {
public:
    void OnStart() override;
    void Tick() override;
};
