#include "engine/render/RenderSystem.h"

#include "engine/render/ParticleEmitter.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace qm {

void RenderSystem::Update(float dt) {
    if (simulateParticles)
        for (ParticleEmitter* e : emitters_) e->Advance(dt);
    for (SkinnedMeshRenderer* b : bodies_) b->AdvancePose(dt);
}

int RenderSystem::LiveParticleCount() const {
    int n = 0;
    for (ParticleEmitter* e : emitters_) n += e->particleCount();
    return n;
}

}  // namespace qm
