/*
 * Freezes by scaling both speeds with factor 0 through Slow's save and restore; the tint applies
 * to EnemyActor targets with a renderer, while other actors freeze without a colour change.
 */
#include "abilities/IceWave.h"

#include "engine/render/SkinnedMeshRenderer.h"
#include "units/EnemyActor.h"

namespace {
void Tint(Actor* target, const qm::Color& color) {
    auto* monster = dynamic_cast<EnemyActor*>(target);
    if (!monster) return;
    if (qm::SkinnedMeshRenderer* body = monster->_renderer.Get()) body->material.SetColor(color);
}
}  // namespace

void IceWave::BeginEffect() {
    SaveAndScale(0.f, 0.f);
    Tint(Target(), qm::Color{0.f, 0.f, 1.f, 1.f});
}

void IceWave::FinishEffect() {
    Restore();
    Tint(Target(), qm::Color{1.f, 1.f, 1.f, 1.f});
}
