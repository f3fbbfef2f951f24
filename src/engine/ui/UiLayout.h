#pragma once
// One layout pass: walks every root canvas's tree (active objects only, siblings in order),
// resolves each widget's rect, writes it into its RectTransform and appends its graphics to the
// draw list. Objects without a RectTransform fill their parent's rect. Allocates nothing once
// the draw list has grown to the scene's size.
#include <vector>

#include "engine/ui/UiDrawItem.h"

namespace qm {

class Canvas;
class GameObject;

class UiLayout {
public:
    static void Run(std::vector<Canvas*>& canvases, Vec2 canvasSize, std::vector<UiDrawItem>& out);

private:
    struct Inherited {
        Rect rect;          // the parent's rect, in the parent's space
        UiMapping mapping;  // the parent's space to canvas
        float alpha = 1.f;
        bool blocks = true;
        int sortOrder = 0;
    };
    static void Visit(GameObject& object, const Inherited& parent, bool isRoot, std::vector<UiDrawItem>& out);
    static bool HasCanvasAbove(const GameObject& object);
};

}  // namespace qm
