#pragma once
// The layout pass: walks every root canvas's tree (active objects only, siblings in order),
// resolves each widget's rect, writes it into its RectTransform and appends its graphics to the
// draw list. Objects without a RectTransform fill their parent's rect. Allocates nothing once
// the draw list and the plan have grown to the scene's size.
//
// The walk over objects and their components is kept as a plan (the visited objects in order,
// each with its rect, group, slider, button and enabled graphics) and made again only when a
// canvas tree changes shape (GameObject::treeStamp) or the set of root canvases changes. Every
// pass still reads what can change without that (rect fields, positions and scales, colours,
// alphas, slider values, button states, the canvas size), so the rects and draw list are the ones
// a full walk would give.
#include <cstdint>
#include <vector>

#include "engine/ui/UiDrawItem.h"

namespace qm {

class Button;
class Canvas;
class CanvasGroup;
class GameObject;
class Graphic;
class RectTransform;
class Slider;

class UiLayout {
public:
    void Run(std::vector<Canvas*>& canvases, Vec2 canvasSize, std::vector<UiDrawItem>& out);

    // One object's rect (in its parent's space) and its space-to-canvas mapping as a pass would
    // give them now, worked out along its parents only. False when no pass lays it out (inactive,
    // or under no enabled root canvas).
    static bool Resolve(const GameObject& object, Vec2 canvasSize, Rect& rect, UiMapping& mapping);
    // The same for an object known to hold no Canvas, given its RectTransform (null for none).
    static bool ResolveWidget(const GameObject& object, const RectTransform* rt, Vec2 canvasSize, Rect& rect,
                              UiMapping& mapping);
    // Whether the object holds a Canvas with none above it (a root canvas, laid out on its own).
    static bool IsRootCanvas(const GameObject& object);
    // What GetComponent<Canvas> and GetComponent<RectTransform> give (the first of each, null for
    // none), found in one pass over the object's components: widgets are placed every frame.
    static void FindParts(const GameObject& object, const Canvas*& canvas, const RectTransform*& rt);

private:
    struct Inherited {
        Rect rect;          // the parent's rect, in the parent's space
        UiMapping mapping;  // the parent's space to canvas
        float alpha = 1.f;
        bool blocks = true;
        int sortOrder = 0;
    };
    struct Node {
        GameObject* object = nullptr;
        const Canvas* canvas = nullptr;  // set on a canvas root only
        int parent = -1;                 // index in nodes_; -1 at a canvas root
        RectTransform* rt = nullptr;
        const CanvasGroup* group = nullptr;
        const Slider* slider = nullptr;
        const Button* button = nullptr;
        uint32_t firstGraphic = 0;  // in graphics_
        uint32_t graphicCount = 0;
    };
    struct Root {
        const Canvas* canvas;
        uint64_t treeStamp;
    };

    // The root canvases of this pass (active, not inside another canvas's tree), in draw order.
    void CollectRoots(const std::vector<Canvas*>& canvases);
    void Plan();
    void Record(GameObject& object, const Canvas* canvas, int parent);
    void Evaluate(Vec2 canvasSize, std::vector<UiDrawItem>& out);
    // A child's rect and mapping from its parent's: the one rule of the pass and of Resolve.
    static void Place(const Rect& parentRect, const UiMapping& parentMapping, const RectTransform* rt,
                      const GameObject& object, Rect& rect, UiMapping& mapping);
    static bool HasCanvasAbove(const GameObject& object);

    std::vector<Root> roots_;      // this pass's
    std::vector<Root> planned_;    // the plan's
    std::vector<Node> nodes_;      // depth first, parents before children
    std::vector<const Graphic*> graphics_;
    std::vector<Inherited> state_;  // by node: what its children inherit
};

}  // namespace qm
