#pragma once
// A drawable widget (image or text). Disabled graphics neither draw nor take the pointer; a
// graphic with raycastTarget false draws but lets the pointer through. Alpha 0 still takes the
// pointer: only blocksRaycasts of a canvas group or raycastTarget let presses through.
#include "engine/core/Math.h"
#include "engine/ui/UiComponent.h"

namespace qm {

class Graphic : public UiComponent {
public:
    using UiComponent::UiComponent;

    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    void visit(FieldVisitor& v) override;
};

}  // namespace qm
