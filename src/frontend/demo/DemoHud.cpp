/*
 * Animates the demo HUD's widgets from one running clock and reacts to clicks. Tick moves the bar,
 * the hint and the cooldown; Clicked updates the count and restarts the cooldown. Each widget is
 * checked before use, so the others work on when one is missing.
 */
#include "frontend/demo/DemoHud.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/SceneAction.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace qm {

QM_REGISTER_COMPONENT(DemoHud);
QM_REGISTER_SCENE_ACTION(DemoHud, Clicked);

void DemoHud::visit(FieldVisitor& v) {
    v.Ref("burst", burst);
    v.Ref("label", label);
    v.Ref("cooldown", cooldown);
    v.Ref("bar", bar);
    v.Ref("hint", hint);
    v.Field("cooldownSeconds", cooldownSeconds);
}

void DemoHud::OnStart() { ShowCount(); }

void DemoHud::Clicked() {
    ++clicks_;
    ShowCount();
    if (Image* img = cooldown.Get()) img->fillAmount = 0.f;
    if (ParticleEmitter* e = burst.Get()) e->Emit(40);
}

// The wave is one ahead of the clicks: before any click the label reads wave 1, clicks 0.
void DemoHud::ShowCount() {
    if (Text* t = label.Get())
        t->text = "WAVE : <color=#ffd34d>" + std::to_string(clicks_ + 1) + "</color>\n<color=#9fe8ff>clicks " +
                  std::to_string(clicks_) + "</color>";
}

void DemoHud::Tick() {
    time_ += Time::DeltaTime();
    // The bar swings between 0.15 and 0.95, the hint's alpha between 0.2 and 1.
    if (Slider* s = bar.Get()) s->value = 0.55f + 0.4f * std::sin(time_ * 0.9f);
    if (CanvasGroup* g = hint.Get()) g->alpha = 0.6f + 0.4f * std::sin(time_ * 2.f);
    // At 3 seconds, a 0.3 s step adds 0.1. A cooldown time of zero or less skips the refill and
    // the division.
    if (Image* img = cooldown.Get(); img && cooldownSeconds > 0.f)
        img->fillAmount = std::min(1.f, img->fillAmount + Time::DeltaTime() / cooldownSeconds);
}

}  // namespace qm
