#pragma once
// Scene buttons: ClickPlay adds the battle to the scenes already loaded; ClickTitle does nothing.
#include "engine/scene/Component.h"

class ScenesManager : public qm::Component {
public:
    void ClickPlay();
    void ClickTitle();
};
