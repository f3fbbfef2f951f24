#pragma once
// Sees a windowed battle end, for a recording: it stands between the actor manager and the HUD's
// game-over handler (the HUD still gets the call, so the result popup opens as always).
#include "engine/scene/Component.h"
#include "engine/scene/Delegate.h"

class GameOverWatch : public qm::Component {
public:
    bool over = false;

    // After each frame: takes the handler again if the HUD (re)set it since.
    void Watch();

private:
    void OnGameOver();
    qm::Delegate<void()> hud_;
};
