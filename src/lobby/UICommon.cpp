/*
 * Pops a panel open and tells the battle HUD about it. OnEnable pushes the panel onto the HUD's
 * layers and starts the tween, and OnDisable pops it again. SetActive here only reports to the
 * HUD, while OnClose switches the object itself off.
 */
#include "lobby/UICommon.h"

#include "battle/MNUi.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/SceneAction.h"

QM_REGISTER_COMPONENT(UICommon);
QM_REGISTER_SCENE_ACTION(UICommon, OnClose);

void UICommon::OnClose() { gameObject().SetActive(false); }

void UICommon::OnEnable() {
    SetActive(true);
    SetUI();
}

void UICommon::OnStart() {}

void UICommon::OnDisable() { SetActive(false); }

void UICommon::SetActive(bool active) {
    // Only the battle has a HUD to keep the list of open panels; elsewhere there is nothing to tell.
    MNUi* hud = MNUi::Instance();
    if (!hud) return;
    if (active) {
        hud->PushLayer(this);
    } else {
        hud->PopLayer(this);
    }
}

void UICommon::SetUI() {
    qm::Transform& t = transform();
    // Ends a pop still running from an earlier showing, or both would write the scale.
    mySequence.Kill();
    mySequence = qm::Tweens::NewSequence();
    qm::Handle<qm::GameObject> panel(&gameObject());
    mySequence.InsertCallback(0.f, [panel] {
        if (panel) panel->transform().SetLocalScale(qm::Vec3(0.8f));
    });
    mySequence.Append(qm::Tweens::Scale(t, 1.f, 0.3f).SetEase(qm::Ease::OutCubic));
    mySequence.SetUpdate(qm::UpdateMode::Unscaled);
}
