/*
 * Passes pointer events to the TabGroup and runs the configured calls when the group asks. A click
 * does not call Select directly: OnTabSelected in the group does, after deselecting the previous
 * tab.
 */
#include "lobby/TabButton.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "lobby/TabGroup.h"

QM_REGISTER_COMPONENT(TabButton);

void TabButton::visit(qm::FieldVisitor& v) {
    v.Ref("tabGroup", tabGroup);
    v.List("onTabSelected", onTabSelected);
    v.List("onTabDeselected", onTabDeselected);
}

void TabButton::OnStart() {
    backgroud.Reset(GetComponent<qm::Image>());
    // Without a tabGroup the tab never joins a row, and clicks and hovering do nothing.
    if (tabGroup) tabGroup->Subscribe(this);
}

void TabButton::OnPointerClick(const qm::PointerEvent&) {
    if (tabGroup) tabGroup->OnTabSelected(this);
}
void TabButton::OnPointerEnter(const qm::PointerEvent&) {
    if (tabGroup) tabGroup->OnTabEnter(this);
}
void TabButton::OnPointerExit(const qm::PointerEvent&) {
    if (tabGroup) tabGroup->ResetTabs();
}

void TabButton::Select() { qm::SceneAction::InvokeAll(onTabSelected, gameObject().name); }
void TabButton::DeSelect() { qm::SceneAction::InvokeAll(onTabDeselected, gameObject().name); }
