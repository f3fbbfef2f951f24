#include "frontend/SceneRenderer.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/camera/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "frontend/LevelOfDetail.h"
#include "frontend/ViewFrustum.h"

namespace qm {
namespace {

// Lit per vertex: bodies are a few dozen pixels tall and built of facets or low rings, so
// per-pixel lighting looks the same while costing the software rasteriser most of a frame; the
// fragment stage only passes the colour on, and one interpolant is all the setup carries.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iParams;
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 vColor;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    gl_Position = uViewProj * model * vec4(aPos, 1.0);
    // The inverse transpose without an inverse: for rotation times scale (no shear, as every
    // drawn transform here is) dividing by each column's squared length does the same.
    mat3 m = mat3(model);
    vec3 n = normalize(m * (aNormal / vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]))));
    float diffuse = max(dot(n, -uLightDir), 0.0);
    // A little light from above on every face keeps tops readable under a low sun.
    float sky = 0.15 * max(n.y, 0.0);
    vec3 lit = iColor.rgb * (uAmbient + uLightColor * diffuse + sky);
    vColor = vec4(mix(lit, iColor.rgb, iParams.x), iColor.a);
}
)";

const char* kLitFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

Vec4 ToVec4(const Color& c, float alpha) { return {c.r, c.g, c.b, alpha}; }

// Every shape fits in x, z within +-0.5 and y within +-1 of its origin (MeshShape), so no point of
// one drawn with `model` lies farther than this from the model's origin.
float ShapeReach(const Mat4& model) {
    return 0.5f * glm::length(Vec3(model[0])) + glm::length(Vec3(model[1])) + 0.5f * glm::length(Vec3(model[2]));
}

// Near to far, roughly: the crowd (crowd and speck detail) stands on everything, and planes (the
// floor) cover most of the screen, so they go last and the depth test spares their pixels under
// bodies and walls.
constexpr std::array<size_t, kMeshDetailCount * kMeshShapeCount> kDrawOrder = [] {
    std::array<size_t, kMeshDetailCount * kMeshShapeCount> order{};
    size_t n = 0;
    for (size_t s = 0; s < 2 * kMeshShapeCount; ++s) order[n++] = kMeshShapeCount + s;
    for (size_t s = 0; s < kMeshShapeCount; ++s)
        if (s != static_cast<size_t>(MeshShape::Plane)) order[n++] = s;
    order[n] = static_cast<size_t>(MeshShape::Plane);
    return order;
}();

}  // namespace

bool SceneRenderer::Init() {
    if (!lit_.Build("lit", kLitVertex, kLitFragment) || !quads_.Init()) return false;
    uViewProj_ = lit_.Uniform("uViewProj");
    uLightDir_ = lit_.Uniform("uLightDir");
    uLightColor_ = lit_.Uniform("uLightColor");
    uAmbient_ = lit_.Uniform("uAmbient");
    for (size_t slot = 0; slot < kShapeSlots; ++slot)
        shapes_[slot].Sync(PrimitiveMesh(static_cast<MeshShape>(slot % kMeshShapeCount),
                                         static_cast<MeshDetail>(slot / kMeshShapeCount)));
    return true;
}

void SceneRenderer::AddInstance(MeshShape shape, MeshDetail detail, const MeshInstance& inst) {
    auto& list = inst.color.a < 0.999f ? transparent_ : opaque_;
    list[static_cast<size_t>(shape) + kMeshShapeCount * static_cast<size_t>(detail)].push_back(inst);
}

void SceneRenderer::AddShadow(const Vec3& at, float radius, float alpha) {
    // Lower the blob as the caster rises, so fliers and jumps read as height.
    const float fall = std::clamp(1.f - at.y * 0.15f, 0.35f, 1.f);
    QuadInstance q;
    q.centre = {at.x, 0.015f, at.z};
    q.shape = static_cast<float>(QuadShape::Shadow);
    q.axisU = {radius * 2.f, 0, 0};
    q.axisV = {0, 0, radius * 2.f};
    q.color = {0.02f, 0.03f, 0.06f, 0.55f * alpha * fall};
    shadows_.push_back(q);
}

GpuMesh& SceneRenderer::BakedMesh(const std::shared_ptr<const Mesh>& mesh) {
    Baked& b = baked_[mesh.get()];
    if (!b.gpu || b.mesh.expired()) {
        b.mesh = mesh;
        b.gpu = std::make_unique<GpuMesh>();
    }
    b.gpu->Sync(*mesh);
    return *b.gpu;
}

void SceneRenderer::Collect(RenderSystem& rs, const Camera& camera, const ViewFrustum& view) {
    for (auto& list : opaque_) list.clear();
    for (auto& list : transparent_) list.clear();
    bakedDraws_.clear();
    shadows_.clear();
    sprites_.clear();
    particles_.clear();

    for (MeshRenderer* m : rs.meshes()) {
        const float alpha = m->material.DrawAlpha();
        if (alpha <= 0.f) continue;
        const Transform& t = m->transform();
        const MeshInstance inst{t.localToWorld(), ToVec4(m->material.color, alpha), {m->material.unlit ? 1.f : 0.f, 0, 0, 0}};
        if (const auto& custom = m->CustomMesh()) {
            bakedDraws_.push_back({&BakedMesh(custom), inst, alpha < 0.999f});
        } else if (view.MayShow(Vec3(inst.model[3]), ShapeReach(inst.model))) {
            AddInstance(m->shape, LevelOfDetail::For(m->shape, inst.model, view, MeshDetail::Full), inst);
        } else {
            ++stats_.culled;
        }
        if (m->castShadow) {
            const Vec3 s = t.lossyScale();
            AddShadow(t.position(), m->shadowRadius > 0 ? m->shadowRadius : 0.6f * std::max(s.x, s.z), alpha);
        }
    }
    BodyPose pose;
    for (SkinnedMeshRenderer* b : rs.bodies()) {
        const float alpha = b->material.DrawAlpha();
        if (alpha <= 0.f) continue;
        const Mat4 model = b->transform().localToWorld();
        b->CurrentPose(pose);
        for (int i = 0; i < pose.count; ++i) {
            const BodyPart& p = pose.parts[static_cast<size_t>(i)];
            const Mat4 partModel = model * p.local;
            // The crowd's geometry is most of a frame's work for a software rasteriser, and it
            // costs even where it is clipped away: parts wholly off screen are left out.
            if (!view.MayShow(Vec3(partModel[3]), ShapeReach(partModel))) {
                ++stats_.culled;
                continue;
            }
            // Bodies are many and small: never finer than the crowd's detail, even up close.
            AddInstance(p.shape, LevelOfDetail::For(p.shape, partModel, view, MeshDetail::Crowd), {partModel, ToVec4(p.color, p.color.a * alpha), {b->material.unlit ? 1.f : 0.f, 0, 0, 0}});
        }
        if (b->castShadow) {
            const Vec3 scale = b->transform().lossyScale();
            // Bodies are about a unit across; a blob a little wider than the feet reads best.
            AddShadow(b->transform().position(), b->shadowRadius > 0 ? b->shadowRadius : 0.45f * std::max(scale.x, scale.z), alpha);
        }
    }
    for (SpriteRenderer* s : rs.sprites()) {
        // Sprites lie in their local x-y plane (width along x, length along y); content turns the
        // object to lay them on the ground, and a local y scale of 0 hides a line's length.
        const Mat4 m = s->transform().localToWorld();
        const float along = s->pivot == SpritePivot::NearEdge ? s->size.y * 0.5f : 0.f;
        QuadInstance q;
        q.centre = Vec3(m * Vec4(0, along, 0, 1)) + Vec3(0, 0.02f, 0);
        q.shape = static_cast<float>(s->shape());
        q.axisU = Vec3(m * Vec4(s->size.x, 0, 0, 0));
        q.axisV = Vec3(m * Vec4(0, s->size.y, 0, 0));
        q.color = ToVec4(s->color, s->color.a);
        if (q.color.a > 0.f) sprites_.push_back(q);
    }
    const Vec3 right = camera.transform().right();
    const Vec3 up = camera.transform().up();
    for (ParticleEmitter* e : rs.emitters()) {
        for (int i = 0; i < e->particleCount(); ++i) {
            const Particle& p = e->particles()[i];
            const float size = e->SizeAt(p);
            const Color c = e->ColorAt(p);
            if (size <= 0.f || c.a <= 0.f) continue;
            particles_.push_back({p.position, static_cast<float>(QuadShape::Particle), right * size, 0.f, up * size, 0.f,
                                  ToVec4(c, c.a)});
        }
    }
}

void SceneRenderer::DrawMeshes(bool transparent, const Mat4& viewProjection, const RenderSystem* rs) {
    lit_.Use();
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    const DirectionalLight* sun = rs ? rs->Sun() : nullptr;
    const Vec3 dir = sun ? Normalized(sun->direction()) : Normalized(Vec3(0.4f, -1.f, 0.5f));
    const Color lc = sun ? sun->color : Color{1, 0.97f, 0.9f, 1};
    const float k = sun ? sun->intensity : 1.f;
    const Color amb = sun ? sun->ambient : Color{0.38f, 0.4f, 0.46f, 1};
    glUniform3f(uLightDir_, dir.x, dir.y, dir.z);
    glUniform3f(uLightColor_, lc.r * k, lc.g * k, lc.b * k);
    glUniform3f(uAmbient_, amb.r, amb.g, amb.b);
    auto& lists = transparent ? transparent_ : opaque_;
    for (size_t s : kDrawOrder) {
        if (lists[s].empty()) continue;
        shapes_[s].Draw(lists[s].data(), static_cast<int>(lists[s].size()));
        ++stats_.drawCalls;
        stats_.meshInstances += static_cast<int>(lists[s].size());
        stats_.triangles += static_cast<int>(lists[s].size()) * shapes_[s].triangleCount();
    }
    for (BakedDraw& b : bakedDraws_) {
        if (b.transparent != transparent) continue;
        b.gpu->Draw(&b.instance, 1);
        ++stats_.drawCalls;
        ++stats_.meshInstances;
        stats_.triangles += b.gpu->triangleCount();
    }
}

void SceneRenderer::Render(World& world, int width, int height) {
    stats_ = {};
    glViewport(0, 0, width, height);
    Camera* camera = Camera::main();
    const Color bg = camera ? camera->backgroundColor : Color{0.05f, 0.05f, 0.07f, 1};
    glClearColor(bg.r, bg.g, bg.b, 1.f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    RenderSystem* rs = world.FindSystem<RenderSystem>();
    if (!camera || !rs) return;
    const Mat4 viewProjection = camera->projectionMatrix(static_cast<float>(width) / static_cast<float>(std::max(height, 1))) * camera->viewMatrix();
    Collect(*rs, *camera, ViewFrustum(viewProjection, height));

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Outward faces turn clockwise on screen: the view space is left-handed like clip space.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    DrawMeshes(false, viewProjection, rs);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    quads_.Draw(viewProjection, shadows_.data(), static_cast<int>(shadows_.size()), QuadShape::Shadow);
    quads_.Draw(viewProjection, sprites_.data(), static_cast<int>(sprites_.size()));
    glEnable(GL_CULL_FACE);
    DrawMeshes(true, viewProjection, rs);
    glDisable(GL_CULL_FACE);
    quads_.Draw(viewProjection, particles_.data(), static_cast<int>(particles_.size()), QuadShape::Particle);
    stats_.drawCalls += (shadows_.empty() ? 0 : 1) + (sprites_.empty() ? 0 : 1) + (particles_.empty() ? 0 : 1);
    stats_.quads = static_cast<int>(shadows_.size() + sprites_.size() + particles_.size());
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);

    // Snapshot meshes come and go with their ghosts; drop the GPU copies of freed ones now and then.
    if (--purgeCountdown_ <= 0) {
        purgeCountdown_ = 300;
        std::erase_if(baked_, [](const auto& kv) { return kv.second.mesh.expired(); });
    }
}

}  // namespace qm
