#pragma once
// What the window draws: the enabled renderers, emitters and lights of the world, each listed
// here while enabled. Its Update (after the tweens) runs particles and body pose clocks in scaled
// time, so a paused game freezes its effects too. Headless runs keep the same bookkeeping, unless
// told that nothing will ever draw the world (simulateParticles off, as the headless battle
// simulator does): particles only feed the picture (no game rule reads them), so their
// simulation is then skipped and emitters stand still as they were started.
#include "engine/render/ComponentList.h"
#include "engine/scene/System.h"
#include "engine/scene/World.h"

namespace qm {

class MeshRenderer;
class SkinnedMeshRenderer;
class SpriteRenderer;
class ParticleEmitter;
class DirectionalLight;

class RenderSystem : public System {
public:
    RenderSystem() : System(400) {}
    void Update(float dt) override;

    bool simulateParticles = true;

    ComponentList<MeshRenderer>& meshes() { return meshes_; }
    ComponentList<SkinnedMeshRenderer>& bodies() { return bodies_; }
    ComponentList<SpriteRenderer>& sprites() { return sprites_; }
    ComponentList<ParticleEmitter>& emitters() { return emitters_; }
    ComponentList<DirectionalLight>& lights() { return lights_; }
    DirectionalLight* Sun() const { return lights_.size() ? lights_.items().front() : nullptr; }
    int LiveParticleCount() const;

    template <class T> ComponentList<T>& ListOf();
    // Called from the components' OnEnable and OnDisable.
    template <class T> static void Enlist(T* c) { World::Current().GetSystem<RenderSystem>().ListOf<T>().Add(c); }
    template <class T> static void Delist(T* c) {
        if (auto* s = World::Current().FindSystem<RenderSystem>()) s->ListOf<T>().Remove(c);
    }

private:
    ComponentList<MeshRenderer> meshes_;
    ComponentList<SkinnedMeshRenderer> bodies_;
    ComponentList<SpriteRenderer> sprites_;
    ComponentList<ParticleEmitter> emitters_;
    ComponentList<DirectionalLight> lights_;
};

template <> inline ComponentList<MeshRenderer>& RenderSystem::ListOf<MeshRenderer>() { return meshes_; }
template <> inline ComponentList<SkinnedMeshRenderer>& RenderSystem::ListOf<SkinnedMeshRenderer>() { return bodies_; }
template <> inline ComponentList<SpriteRenderer>& RenderSystem::ListOf<SpriteRenderer>() { return sprites_; }
template <> inline ComponentList<ParticleEmitter>& RenderSystem::ListOf<ParticleEmitter>() { return emitters_; }
template <> inline ComponentList<DirectionalLight>& RenderSystem::ListOf<DirectionalLight>() { return lights_; }

}  // namespace qm
