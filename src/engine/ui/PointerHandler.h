#pragma once
// Pointer hooks for components: a component that derives from Component and PointerHandler
// receives the pointer events of its object. A press goes to the topmost widget under the pointer
// and then up its parents to the first object carrying a pointer handler (a button is one); every
// enabled handler on that object gets the event. Click follows a release over the object that
// took the press.
#include "engine/ui/PointerEvent.h"

namespace qm {

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerEnter(const PointerEvent& /*e*/) {}
    virtual void OnPointerExit(const PointerEvent& /*e*/) {}
    virtual void OnPointerDown(const PointerEvent& /*e*/) {}
    virtual void OnPointerUp(const PointerEvent& /*e*/) {}
    virtual void OnPointerClick(const PointerEvent& /*e*/) {}
};

}  // namespace qm
