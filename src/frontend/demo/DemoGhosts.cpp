/*
 * Keeps a ring of ghost objects that take turns showing a frozen pose of the body. OnStart builds
 * the ring, and Tick ages the ghosts, then bakes the body's current pose into the next one once
 * the interval has passed. The fade value runs from 0 at the snapshot to 1 after fadeTime.
 */
#include "frontend/demo/DemoGhosts.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace qm {

QM_REGISTER_COMPONENT(DemoGhosts);

namespace {
constexpr const char* kFade = "_Fade";
}

void DemoGhosts::visit(FieldVisitor& v) {
    v.Ref("body", body);
    v.Field("count", count);
    v.Field("interval", interval);
    v.Field("fadeTime", fadeTime);
}

void DemoGhosts::OnStart() {
    for (int i = 0; i < std::clamp(count, 0, 32); ++i) {
        GameObject& o = World::Current().CreateObject("Ghost", &gameObject());
        auto& r = o.AddComponent<MeshRenderer>();
        r.castShadow = false;
        r.material.color = {0.55f, 0.8f, 1.f, 0.6f};
        r.material.fadeProperty = kFade;
        r.material.SetFloat(kFade, 1.f);
        // Starting at age fadeTime makes an unused ghost count as fully faded until its first
        // snapshot.
        Ghost g{Handle<MeshRenderer>(&r), std::make_shared<Mesh>(), fadeTime};
        r.mesh = g.mesh;
        ghosts_.push_back(std::move(g));
    }
}

void DemoGhosts::Tick() {
    const float dt = Time::DeltaTime();
    for (Ghost& g : ghosts_) {
        g.age += dt;
        if (MeshRenderer* r = g.renderer.Get()) r->material.SetFloat(kFade, std::min(1.f, g.age / fadeTime));
    }
    sinceLast_ += dt;
    SkinnedMeshRenderer* b = body.Get();
    // Time goes on adding up while the body is missing, so a snapshot follows at once when it is
    // back.
    if (!b || ghosts_.empty() || sinceLast_ < interval) return;
    sinceLast_ = 0.f;
    Ghost& g = ghosts_[next_];
    // The turn moves on before the renderer check, so a ghost whose renderer is gone cannot stall
    // the ring. By default 5 ghosts at 0.12 s come round after about 0.6 s, just as the oldest has
    // faded.
    next_ = (next_ + 1) % ghosts_.size();
    MeshRenderer* r = g.renderer.Get();
    if (!r) return;
    b->BakeMesh(*g.mesh);
    r->transform().SetPosition(b->transform().position());
    r->transform().SetRotation(b->transform().rotation());
    r->transform().SetLocalScale(b->transform().lossyScale());
    g.age = 0.f;
    r->material.SetFloat(kFade, 0.f);
}

}  // namespace qm
