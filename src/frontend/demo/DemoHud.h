#pragma once
// Demo scene only: the HUD of the demo, built in code on its canvas object because an image's
// own "type" field (simple or filled) cannot be given in content yet, where "type" names the
// component. It shows a wave text with rich-text colours, a horizontal bar, a slider, a panel
// fading through its canvas group, a radial cooldown image and a button; a click counts in the text, empties the cooldown and bursts the crystal's
// particles.
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace qm {

class Button;
class Text;
class Image;
class ParticleEmitter;
class Slider;
class CanvasGroup;

class DemoHud : public Component {
public:
    Handle<ParticleEmitter> burst;
    float cooldownSeconds = 3.f;

    void visit(FieldVisitor& v) override;
    void OnCreate() override;
    void Tick() override;

    int clicks() const { return clicks_; }

private:
    void Clicked();
    void ShowCount();
    Handle<Button> button_;
    Handle<Text> label_;
    Handle<Image> cooldown_;
    Handle<Slider> slider_;
    Handle<CanvasGroup> group_;
    float time_ = 0.f;
    int clicks_ = 0;
};

}  // namespace qm
