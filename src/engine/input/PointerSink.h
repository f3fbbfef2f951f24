#pragma once
// Who gets pointer input before the joystick does (the UI). A press the sink takes is its own;
// a press it declines may start the floating stick. The sink sees every move and release.
#include "engine/core/Math.h"

namespace qm {

class PointerSink {
public:
    virtual ~PointerSink() = default;
    // True when a widget took the press.
    virtual bool PointerDown(int pointerId, Vec2 canvasPosition) = 0;
    virtual void PointerMove(int pointerId, Vec2 canvasPosition) = 0;
    virtual void PointerUp(int pointerId, Vec2 canvasPosition) = 0;
};

}  // namespace qm
