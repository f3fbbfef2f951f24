/*
 * Moves the time scale between the game and saved_, with holding_ telling whether the saved value
 * is still owed back.
 */
#include "frontend/FocusPause.h"

#include "engine/scene/Time.h"

namespace qm {

void FocusPause::FocusLost(TimeState& time) {
    // A second loss would otherwise save the held 0 and leave the game frozen after focus returns.
    if (holding_) return;
    holding_ = true;
    saved_ = time.timeScale;
    time.timeScale = 0.f;
}

void FocusPause::Hold(TimeState& time) {
    if (!holding_ || time.timeScale == 0.f) return;
    saved_ = time.timeScale;
    time.timeScale = 0.f;
}

void FocusPause::FocusGained(TimeState& time) {
    if (!holding_) return;
    holding_ = false;
    time.timeScale = saved_;
}

}  // namespace qm
