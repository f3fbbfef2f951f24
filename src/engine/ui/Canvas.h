#pragma once
// The root of a UI tree. Its rect is the whole canvas (the window in canvas units); canvases draw
// by ascending sortOrder, each on top of the ones before. A canvas inside another canvas's tree is
// laid out as part of that tree.
#include "engine/ui/UiComponent.h"

namespace qm {

class Canvas : public UiComponent {
public:
    Canvas() : UiComponent(UiKind::Canvas) {}

    int sortOrder = 0;

    void visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace qm
