#pragma once
// F1 overlay, off by default: frame time by phase, object and routine counts, draw figures, and an
// inspector of the object picked by clicking the scene while the overlay is open.
#include "engine/scene/Handle.h"
#include "engine/core/Math.h"

namespace qm {

class World;
class GameObject;
class FrameProfiler;
struct RenderStats;

class DebugOverlay {
public:
    bool visible = false;

    void Toggle() { visible = !visible; }
    // Picks the drawn object nearest the camera under a pixel (top-left origin).
    void Pick(World& world, Vec2 pixel, int height);
    void Draw(World& world, const FrameProfiler& profiler, const RenderStats& stats);
    GameObject* picked() const { return picked_.Get(); }

private:
    Handle<GameObject> picked_;
};

}  // namespace qm
