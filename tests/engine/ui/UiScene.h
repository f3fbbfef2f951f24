#pragma once
// Builds small UI trees for the tests: a canvas and widgets placed by anchors, pivot and size.
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/TestWorld.h"

namespace qm::test {

class UiTest : public WorldTest {
protected:
    UiSystem& ui = world.GetSystem<UiSystem>();
    GameObject& canvas = MakeCanvas("Canvas");

    GameObject& MakeCanvas(const std::string& name, int sortOrder = 0) {
        GameObject& o = world.CreateObject(name);
        o.AddComponent<Canvas>().sortOrder = sortOrder;
        return o;
    }

    // A widget with its bottom-left corner at `pos` inside a parent anchored bottom-left.
    GameObject& Widget(const std::string& name, GameObject& parent, Vec2 pos, Vec2 size) {
        GameObject& o = world.CreateObject(name, &parent);
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = Vec2(0.f);
        rt.sizeDelta = size;
        rt.SetAnchoredPosition(pos);
        return o;
    }

    Button& ButtonAt(const std::string& name, GameObject& parent, Vec2 pos, Vec2 size, int* clicks = nullptr) {
        GameObject& o = Widget(name, parent, pos, size);
        o.AddComponent<Image>();
        Button& b = o.AddComponent<Button>();
        if (clicks) b.onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
};

}  // namespace qm::test
