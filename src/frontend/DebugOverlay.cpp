#include "frontend/DebugOverlay.h"

#include <imgui.h>

#include <limits>

#include "engine/camera/Camera.h"
#include "engine/content/ComponentRegistry.h"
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

// Distance along the ray to a sphere, or infinity when it misses.
float RayHit(const Ray& ray, const Vec3& centre, float radius) {
    const Vec3 oc = centre - ray.origin;
    const float along = glm::dot(oc, ray.direction);
    if (along < 0.f) return std::numeric_limits<float>::infinity();
    const float miss = SqrMagnitude(oc - ray.direction * along);
    return miss <= radius * radius ? along : std::numeric_limits<float>::infinity();
}

}  // namespace

void DebugOverlay::Pick(World& world, Vec2 pixel, int height) {
    const Camera* cam = Camera::main();
    RenderSystem* rs = world.FindSystem<RenderSystem>();
    if (!cam || !rs) return;
    const Ray ray = cam->ScreenPointToRay({pixel.x, static_cast<float>(height) - pixel.y});
    float best = std::numeric_limits<float>::infinity();
    GameObject* hit = nullptr;
    auto consider = [&](GameObject& o, const Vec3& centre, float radius) {
        const float d = RayHit(ray, centre, radius);
        if (d < best) {
            best = d;
            hit = &o;
        }
    };
    for (MeshRenderer* m : rs->meshes()) {
        const Vec3 s = m->transform().lossyScale();
        consider(m->gameObject(), m->transform().position(), 0.6f * std::max({s.x, s.y, s.z}));
    }
    for (SkinnedMeshRenderer* b : rs->bodies())
        consider(b->gameObject(), b->transform().position() + Vec3(0, 1, 0), 1.1f * b->transform().lossyScale().y);
    picked_.Reset(hit);
}

void DebugOverlay::Draw(World& world, const FrameProfiler& profiler, const RenderStats& stats) {
    if (!visible) return;
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.8f);
    ImGui::Begin("Debug (F1)", &visible, ImGuiWindowFlags_AlwaysAutoResize);
    const FrameTimes& t = profiler.smoothed();
    ImGui::Text("frame %.2f ms (%.0f fps)", t.frame, t.frame > 0 ? 1000.0 / t.frame : 0.0);
    ImGui::Text("  starts+physics %.2f  ticks+routines %.2f", t.physics, t.ticksAndRoutines);
    ImGui::Text("  tweens %.2f  other updates %.2f  render %.2f", t.tweens, t.otherUpdate, t.render);
    ImGui::Separator();
    ImGui::Text("objects %d  ticking %d  live routines %d", world.ObjectCount(), world.TickingCount(), world.routines().LiveCount());
    if (RenderSystem* rs = world.FindSystem<RenderSystem>())
        ImGui::Text("meshes %zu  bodies %zu  sprites %zu  emitters %zu  particles %d", rs->meshes().size(), rs->bodies().size(),
                    rs->sprites().size(), rs->emitters().size(), rs->LiveParticleCount());
    ImGui::Text("draw calls %d  mesh instances %d  quads %d", stats.drawCalls, stats.meshInstances, stats.quads);
    ImGui::Text("time scale %.2f", world.time().timeScale);
    ImGui::Separator();
    if (GameObject* o = picked_.Get()) {
        ImGui::Text("picked: %s (tag %s, layer %d)", o->name.c_str(), o->tag.c_str(), o->layer);
        Vec3 p = o->transform().localPosition();
        if (ImGui::DragFloat3("localPosition", &p.x, 0.05f)) o->transform().SetLocalPosition(p);
        InspectorVisitor inspector;
        int i = 0;
        for (const auto& c : o->components()) {
            ImGui::PushID(i++);
            const std::string_view type = TypeNameOf(*c);
            if (ImGui::CollapsingHeader(type.empty() ? "(unregistered)" : std::string(type).c_str())) c->visit(inspector);
            ImGui::PopID();
        }
    } else {
        ImGui::TextUnformatted("click an object to inspect it");
    }
    ImGui::End();
}

}  // namespace qm
