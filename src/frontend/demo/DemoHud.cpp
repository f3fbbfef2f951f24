#include "frontend/demo/DemoHud.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldVisitor.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace qm {

QM_REGISTER_COMPONENT(DemoHud);

namespace {

GameObject& Widget(const char* name, GameObject& parent, Vec2 anchor, Vec2 pivot, Vec2 size, Vec2 position) {
    GameObject& o = World::Current().CreateObject(name, &parent);
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.pivot = pivot;
    rt.sizeDelta = size;
    rt.SetAnchoredPosition(position);
    return o;
}

GameObject& Stretched(const char* name, GameObject& parent) {
    GameObject& o = World::Current().CreateObject(name, &parent);
    o.AddComponent<RectTransform>().SetStretch();
    return o;
}

Image& AddImage(GameObject& o, const char* sprite, Color color, bool hittable = false) {
    auto& img = o.AddComponent<Image>();
    img.sprite = sprite;
    img.color = color;
    img.raycastTarget = hittable;
    return img;
}

Text& AddText(GameObject& o, const char* text, float size, TextAnchor alignment) {
    auto& t = o.AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = alignment;
    t.raycastTarget = false;
    return t;
}

}  // namespace

void DemoHud::visit(FieldVisitor& v) {
    v.Ref("burst", burst);
    v.Field("cooldownSeconds", cooldownSeconds);
}

void DemoHud::OnCreate() {
    GameObject& canvas = gameObject();
    AddImage(Widget("TopBar", canvas, {0.5f, 1}, {0.5f, 1}, {1080, 150}, {0, 0}), "", {0.05f, 0.06f, 0.1f, 0.6f});
    label_.Reset(&AddText(Widget("WaveText", canvas, {0.5f, 1}, {0.5f, 1}, {1000, 140}, {0, -14}), "", 54, TextAnchor::UpperCenter));
    GameObject& hpBack = Widget("HpBack", canvas, {0.5f, 1}, {0.5f, 1}, {760, 44}, {0, -180});
    AddImage(hpBack, "", {0.12f, 0.05f, 0.05f, 0.85f});
    Image& hp = AddImage(Stretched("HpFill", hpBack), "", {0.9f, 0.2f, 0.2f, 1});
    hp.type = ImageType::Filled;
    hp.fillMethod = FillMethod::Horizontal;
    hp.fillAmount = 0.72f;
    // A boss-style bar: a slider whose fill image the layout stretches to its value.
    GameObject& bar = Widget("BossBar", canvas, {0.5f, 1}, {0.5f, 1}, {760, 30}, {0, -236});
    AddImage(bar, "", {0.1f, 0.1f, 0.15f, 0.85f});
    GameObject& barFill = Stretched("Fill", bar);
    AddImage(barFill, "", {0.95f, 0.6f, 0.15f, 1});
    Slider& slider = bar.AddComponent<Slider>();
    slider.fillRect.Reset(barFill.GetComponent<RectTransform>());
    slider_.Reset(&slider);
    // A hint panel fading in and out through its canvas group.
    GameObject& hint = Widget("Hint", canvas, {0.5f, 0}, {0.5f, 0}, {560, 90}, {0, 330});
    group_.Reset(&hint.AddComponent<CanvasGroup>());
    AddImage(hint, "Panel", {0.05f, 0.05f, 0.08f, 0.75f});
    AddText(Stretched("HintText", hint), "Guard the <color=#5ff0ff>crystal</color>!", 40, TextAnchor::MiddleCenter);
    GameObject& skill = Widget("Skill", canvas, {1, 0}, {1, 0}, {240, 240}, {-60, 90});
    AddImage(skill, "Circle", {0.08f, 0.08f, 0.12f, 0.8f});
    Image& fill = AddImage(Stretched("SkillFill", skill), "Circle", {1, 0.8f, 0.25f, 0.85f});
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Radial360;
    fill.fillAmount = 0.35f;
    cooldown_.Reset(&fill);
    AddImage(Stretched("SkillIcon", skill), "IconSkill", {1, 1, 1, 0.95f});
    GameObject& buttonObject = Widget("Button", canvas, {0, 0}, {0, 0}, {380, 150}, {60, 130});
    AddImage(buttonObject, "Panel", {0.18f, 0.45f, 0.9f, 1}, true);
    Button& b = buttonObject.AddComponent<Button>();
    Handle<DemoHud> self(this);
    b.onClick.AddListener([self] {
        if (DemoHud* h = self.Get()) h->Clicked();
    });
    button_.Reset(&b);
    AddText(Stretched("Label", buttonObject), "BURST", 60, TextAnchor::MiddleCenter);
    ShowCount();
}

void DemoHud::Clicked() {
    ++clicks_;
    ShowCount();
    if (Image* img = cooldown_.Get()) img->fillAmount = 0.f;
    if (ParticleEmitter* e = burst.Get()) e->Emit(40);
}

void DemoHud::ShowCount() {
    if (Text* t = label_.Get())
        t->text = "WAVE : <color=#ffd34d>" + std::to_string(clicks_ + 1) + "</color>\n<color=#9fe8ff>clicks " +
                  std::to_string(clicks_) + "</color>";
}

void DemoHud::Tick() {
    time_ += Time::DeltaTime();
    if (Slider* s = slider_.Get()) s->value = 0.55f + 0.4f * std::sin(time_ * 0.9f);
    if (CanvasGroup* g = group_.Get()) g->alpha = 0.6f + 0.4f * std::sin(time_ * 2.f);
    if (Image* img = cooldown_.Get(); img && cooldownSeconds > 0.f)
        img->fillAmount = std::min(1.f, img->fillAmount + Time::DeltaTime() / cooldownSeconds);
}

}  // namespace qm
