#pragma once
// Scripted pointer input for tests and the simulator: presses go through the ordinary hit test
// and routing at once (not queued), so overlays and canvas groups block them as they would block
// a finger.
//
//   UiDriver ui;
//   EXPECT_TRUE(ui.ClickButton("BtnStart"));
#include <string_view>

#include "engine/core/Math.h"

namespace qm {

class Button;
class UiSystem;
class World;

class UiDriver {
public:
    explicit UiDriver(World& world);
    UiDriver();  // the current world

    // Clicks the centre of the active button of that name. True when its listeners ran; false
    // (with a warning naming what was hit instead) when it is missing, covered or not interactable.
    bool ClickButton(std::string_view objectName);
    // The active button of that name that a press would reach, else the first of that name
    // (from the last layout).
    Button* FindButton(std::string_view objectName) const;

    // Press and release at a canvas point. True when a widget took the press.
    bool Tap(Vec2 canvasPoint, int pointerId = 0);
    bool Press(Vec2 canvasPoint, int pointerId = 0);
    void Move(Vec2 canvasPoint, int pointerId = 0);
    void Release(Vec2 canvasPoint, int pointerId = 0);

private:
    World& world_;
    UiSystem& ui_;
};

}  // namespace qm
