/*
 * Finds the object under a click and draws the debug window. Pick sends a ray through the pixel,
 * tests it against a box for each mesh and body the render system lists, and keeps the nearest
 * object in picked_. Draw prints the timings and scene counts, then passes an InspectorVisitor to
 * the picked object's components, whose headers open to show their fields. Sprites and emitters
 * are counted but cannot be picked.
 */
#include "frontend/DebugOverlay.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/camera/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/World.h"
#include "frontend/FrameProfiler.h"
#include "frontend/InspectorVisitor.h"
#include "frontend/SceneRenderer.h"

namespace qm {
namespace {

// Distance along the ray to where it enters a box given in an object's local space (0 from
// inside), or infinity when it misses. The ray goes into local space, so rotation and scale are
// exact.
float RayHitBox(const Ray& ray, const Mat4& localToWorld, const Vec3& lo, const Vec3& hi) {
    const Mat4 toLocal = glm::inverse(localToWorld);
    const Vec3 o = Vec3(toLocal * Vec4(ray.origin, 1.f));
    // With w = 0 the translation leaves the direction alone. It is not normalised again, because
    // its changed length is what keeps t a world distance.
    const Vec3 d = Vec3(toLocal * Vec4(ray.direction, 0.f));
    // Starting enter at 0 rules out boxes behind the origin: a box from -3 to -1 along a ray
    // heading +1 from 0 gives leave = -1, below enter, and so misses.
    float enter = 0.f, leave = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        // Flat boxes (a floor plane) still get hit: pad them a hair.
        const float a = lo[i] - 1e-3f, b = hi[i] + 1e-3f;
        // The ray runs parallel to this pair of faces, and dividing by so small a number would be
        // useless. It either stays between them all along, which sets no limit on t, or misses the
        // box.
        if (std::fabs(d[i]) < 1e-8f) {
            if (o[i] < a || o[i] > b) return std::numeric_limits<float>::infinity();
            continue;
        }
        float t0 = (a - o[i]) / d[i], t1 = (b - o[i]) / d[i];
        // A ray going in the negative direction meets the far face first: from 5 heading -1, faces
        // 1 and 2 give t0 = 4 and t1 = 3, swapped to enter at 3 and leave at 4.
        if (t0 > t1) std::swap(t0, t1);
        // The ray is inside the box only while it is between the faces of all three axes, so the
        // latest entry and the earliest exit count.
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return std::numeric_limits<float>::infinity();
    }
    // A point at t is origin + t * direction in both spaces, and the world direction has length 1.
    return enter;
}

}  // namespace

void DebugOverlay::Pick(World& world, Vec2 pixel, int height) {
    const Camera* cam = Camera::main();
    RenderSystem* rs = world.FindSystem<RenderSystem>();
    if (!cam || !rs) return;
    // The pixel's y is flipped to count from the bottom: at height 960, y = 100 becomes 860.
    const Ray ray = cam->ScreenPointToRay({pixel.x, static_cast<float>(height) - pixel.y});
    float best = std::numeric_limits<float>::infinity();
    GameObject* hit = nullptr;
    auto consider = [&](GameObject& o, const Mat4& model, const Vec3& lo, const Vec3& hi) {
        const float d = RayHitBox(ray, model, lo, hi);
        // A miss is infinity and never below best, so it needs no test of its own. On equal
        // distances the first one considered stays, which puts meshes before bodies.
        if (d < best) {
            best = d;
            hit = &o;
        }
    };
    for (MeshRenderer* m : rs->meshes()) {
        Vec3 lo, hi;
        m->GetMesh().Bounds(lo, hi);
        consider(m->gameObject(), m->transform().localToWorld(), lo, hi);
    }
    // Bodies are tested against a fixed local box, 1.2 wide and deep and 2 high from the object's
    // origin, not against the bounds of their mesh.
    for (SkinnedMeshRenderer* b : rs->bodies())
        consider(b->gameObject(), b->transform().localToWorld(), Vec3(-0.6f, 0.f, -0.6f), Vec3(0.6f, 2.f, 0.6f));
    // hit is still null when the ray struck nothing, so a click on empty space drops the earlier
    // pick.
    picked_.Reset(hit);
}

void DebugOverlay::Draw(World& world, const FrameProfiler& profiler, const RenderStats& stats) {
    if (!visible) return;
    // The position is only a first default, so a window the user has moved stays where it was put.
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.8f);
    // Passing &visible gives the window a close button that clears the flag, after which Draw
    // returns at once.
    ImGui::Begin("Debug (F1)", &visible, ImGuiWindowFlags_AlwaysAutoResize);
    const FrameTimes& t = profiler.smoothed();
    // Times are in milliseconds, so a 20 ms frame reads as 1000 / 20 = 50 fps; a zero frame time
    // shows 0 instead of dividing by zero.
    ImGui::Text("frame %.2f ms (%.0f fps), busy %.2f ms", t.frame, t.frame > 0 ? 1000.0 / t.frame : 0.0, t.Busy());
    ImGui::Text("  logic %.2f  physics %.2f  navigation %.2f", t.logic, t.physics, t.navigation);
    ImGui::Text("  of logic: ticks %.2f  routines %.2f  tweens %.2f  effects %.2f", t.ticks, t.routines, t.tweens, t.effects);
    ImGui::Text("  render build %.2f  GL draw %.2f  present %.2f", t.renderBuild, t.glDraw, t.present);
    ImGui::Separator();
    ImGui::Text("objects %d  ticking %d  live routines %d", world.ObjectCount(), world.TickingCount(), world.routines().LiveCount());
    if (RenderSystem* rs = world.FindSystem<RenderSystem>())
        ImGui::Text("meshes %zu  bodies %zu  sprites %zu  emitters %zu  particles %d", rs->meshes().size(), rs->bodies().size(),
                    rs->sprites().size(), rs->emitters().size(), rs->LiveParticleCount());
    ImGui::Text("draw calls %d  mesh instances %d  triangles %d  culled %d  quads %d", stats.drawCalls, stats.meshInstances,
                stats.triangles, stats.culled, stats.quads);
    ImGui::Text("time scale %.2f", world.time().timeScale);
    ImGui::Separator();
    if (GameObject* o = picked_.Get()) {
        ImGui::Text("picked: %s (tag %s, layer %d)", o->name.c_str(), o->tag.c_str(), o->layer);
        Vec3 p = o->transform().localPosition();
        // DragFloat3 edits the copy p, taking &p.x as the start of three floats in a row. The
        // transform is written through its setter, and only when the drag changed something.
        if (ImGui::DragFloat3("localPosition", &p.x, 0.05f)) o->transform().SetLocalPosition(p);
        InspectorVisitor inspector;
        int i = 0;
        for (const auto& c : o->components()) {
            // ImGui tells widgets apart by label within the ID stack, so the index keeps two
            // components of the same type, or fields of the same name, from sharing state.
            ImGui::PushID(i++);
            const std::string_view type = TypeNameOf(*c);
            // The type name is a string_view and need not end in a null, so it is copied into a
            // string that lives until the call is done.
            if (ImGui::CollapsingHeader(type.empty() ? "(unregistered)" : std::string(type).c_str())) c->visit(inspector);
            ImGui::PopID();
        }
    } else {
        ImGui::TextUnformatted("click an object to inspect it");
    }
    // ImGui wants End for each Begin, even when the window is collapsed, so nothing between them
    // may return early.
    ImGui::End();
}

}  // namespace qm
