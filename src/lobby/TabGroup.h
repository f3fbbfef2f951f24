#pragma once
// A row of TabButtons that swap pages: the selected tab shows `tabActive` and page i of
// `objectsToSwap` (i = the tab's place among its siblings); the others `tabIdle`, or `tabHover`
// under the pointer.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class TabButton;
namespace qm {
class GameObject;
}

class TabGroup : public qm::Component {
public:
    std::vector<qm::Handle<TabButton>> tabButtons;
    std::string tabIdle, tabHover, tabActive;  // sprite names
    qm::Handle<TabButton> selectedTab;
    std::vector<qm::Handle<qm::GameObject>> objectsToSwap;

    void visit(qm::FieldVisitor& v) override;
    void Subscribe(TabButton* button);
    void OnTabEnter(TabButton* button);
    void OnTabExit(TabButton* button);
    void OnTabSelected(TabButton* button);
    void ResetTabs();
};
