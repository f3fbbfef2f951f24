/*
 * Advances particles and then body poses, and defines how a ListRoom reaches the current world's
 * list for its type. Switching simulateParticles off freezes particles and their emission but
 * leaves poses moving.
 */
#include "engine/render/RenderSystem.h"

#include "engine/render/DirectionalLight.h"
#include "engine/render/ListRoom.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace qm {

void RenderSystem::Update(float dt) {
    if (simulateParticles) ParticleEmitter::AdvanceAll(emitters_.items(), dt);
    for (SkinnedMeshRenderer* b : bodies_) b->AdvancePose(dt);
}

int RenderSystem::LiveParticleCount() const {
    int n = 0;
    // Includes particles still finishing after their emitter stopped.
    for (ParticleEmitter* e : emitters_) n += e->particleCount();
    return n;
}

template <class T> void ListRoom<T>::Take() {
    if (World* w = World::CurrentOrNull()) w->GetSystem<RenderSystem>().ListOf<T>().Expect();
}

template <class T> void ListRoom<T>::Give() {
    if (World* w = World::CurrentOrNull())
        if (auto* s = w->FindSystem<RenderSystem>()) s->ListOf<T>().Forget();
}

// The bodies of Take and Give are visible only here, so a new listed type needs its own line or
// its users fail to link.
template class ListRoom<MeshRenderer>;
template class ListRoom<SkinnedMeshRenderer>;
template class ListRoom<SpriteRenderer>;
template class ListRoom<ParticleEmitter>;
template class ListRoom<DirectionalLight>;

}  // namespace qm
