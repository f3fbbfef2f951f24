/*
 * Keeps one selected tab and paints the rest. Tabs join through Subscribe and report their pointer
 * events; ResetTabs repaints all but selectedTab, so hovering never overwrites the active sprite.
 */
#include "lobby/TabGroup.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "lobby/TabButton.h"

QM_REGISTER_COMPONENT(TabGroup);

namespace {
void Paint(TabButton* tab, const std::string& sprite) {
    if (tab && tab->backgroud) tab->backgroud->sprite = sprite;
}
}  // namespace

void TabGroup::visit(qm::FieldVisitor& v) {
    v.Field("tabIdle", tabIdle);
    v.Field("tabHover", tabHover);
    v.Field("tabActive", tabActive);
    v.List("objectsToSwap", objectsToSwap);
}

void TabGroup::Subscribe(TabButton* button) { tabButtons.emplace_back(button); }

void TabGroup::ResetTabs() {
    for (const auto& tab : tabButtons)
        if (tab && tab.Get() != selectedTab.Get()) Paint(tab.Get(), tabIdle);
}

void TabGroup::OnTabEnter(TabButton* button) {
    ResetTabs();
    if (button != selectedTab.Get()) Paint(button, tabHover);
}

void TabGroup::OnTabExit(TabButton*) { ResetTabs(); }

void TabGroup::OnTabSelected(TabButton* button) {
    // Runs for the same tab too: pressing the selected one calls DeSelect and then Select.
    if (selectedTab) selectedTab->DeSelect();
    selectedTab.Reset(button);
    if (button) button->Select();
    // Comes after selectedTab has changed, so the previous tab turns idle as well.
    ResetTabs();
    Paint(button, tabActive);
    // Stays -1 without a parent, which hides each page; a tab that is third among its siblings
    // gets 2 and shows objectsToSwap[2].
    int index = -1;
    if (button && button->gameObject().parent()) {
        const auto& siblings = button->gameObject().parent()->children();
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i].get() == &button->gameObject()) index = static_cast<int>(i);
    }
    for (size_t i = 0; i < objectsToSwap.size(); ++i)
        if (objectsToSwap[i]) objectsToSwap[i]->SetActive(static_cast<int>(i) == index);
}
