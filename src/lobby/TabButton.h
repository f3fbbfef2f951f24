#pragma once
// One tab of a TabGroup: a click selects it, hovering lights it; its content-configured calls
// run when it is selected or loses the selection.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/SceneAction.h"

class TabGroup;
namespace qm {
class Image;
}

class TabButton : public qm::Component, public qm::PointerHandler {
public:
    qm::Handle<TabGroup> tabGroup;
    qm::Handle<qm::Image> backgroud;
    std::vector<qm::SceneAction> onTabSelected;
    std::vector<qm::SceneAction> onTabDeselected;

    void OnStart() override;
    void visit(qm::FieldVisitor& v) override;
    void OnPointerClick(const qm::PointerEvent& e) override;
    void OnPointerEnter(const qm::PointerEvent& e) override;
    void OnPointerExit(const qm::PointerEvent& e) override;
    void Select();
    void DeSelect();
};
