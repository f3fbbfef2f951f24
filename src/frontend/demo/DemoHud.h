#pragma once
// Demo scene only: what the demo HUD does; its widgets are in the scene file. The boss-style bar
// swings, the hint panel fades through its canvas group, the radial cooldown refills; a click
// (wired in content to Clicked) counts in the wave text, empties the cooldown and bursts the
// crystal's particles.
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace qm {

class Text;
class Image;
class ParticleEmitter;
class Slider;
class CanvasGroup;

class DemoHud : public Component {
public:
    Handle<ParticleEmitter> burst;
    Handle<Text> label;
    Handle<Image> cooldown;
    Handle<Slider> bar;
    Handle<CanvasGroup> hint;
    float cooldownSeconds = 3.f;

    void visit(FieldVisitor& v) override;
    void OnStart() override;
    void Tick() override;
    void Clicked();

    int clicks() const { return clicks_; }

private:
    void ShowCount();
    float time_ = 0.f;
    int clicks_ = 0;
};

}  // namespace qm
