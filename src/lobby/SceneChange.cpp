/*
 * Runs the start button's sequence: a tween fades the image in, its completion starts the load
 * routine and swaps the music, and the routine holds the new scene back until the eased percentage
 * reaches 100. `started_` guards the way in, and `percentage_` carries the progress from frame to
 * frame.
 */
#include "lobby/SceneChange.h"

#include <algorithm>

#include "core/MGSound.h"
#include "engine/content/SceneManager.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/SceneAction.h"
#include "engine/ui/Text.h"

QM_REGISTER_COMPONENT(SceneChange);
QM_REGISTER_SCENE_ACTION(SceneChange, OnClickStartGame);

void SceneChange::visit(qm::FieldVisitor& v) {
    v.Ref("_imgFade", _imgFade);
    v.Ref("Loading", Loading);
    v.Ref("Loading_text", Loading_text);
    v.Field("_fadeDuration", _fadeDuration);
}

float SceneChange::Interpolate(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.f, 1.f); }

void SceneChange::OnClickStartGame() { ResposeStartGame(true); }

void SceneChange::ResposeStartGame(bool result) {
    if (!result || started_ || !_imgFade) return;
    started_ = true;
    qm::Image* image = _imgFade->GetComponent<qm::Image>();
    if (!image) return;
    // The callbacks run after this method has returned, so they hold handles and test them in case
    // the object is gone by then.
    qm::Handle<qm::CanvasGroup> fade = _imgFade;
    qm::Handle<SceneChange> self(this);
    qm::Color opaque = image->color;
    opaque.a = 1.f;
    qm::Tweens::Value(*image, image->color, opaque, _fadeDuration)
        .OnStart([fade] {
            if (fade) fade->blocksRaycasts = true;
        })
        .OnComplete([self] {
            if (!self) return;
            self->StartRoutine(self->LoadScene("SampleScene 1"));
            MGSound* sound = MGSound::Instance();
            sound->StopBGMSound("Lobby");
            sound->PlayBGMSound("InGame", true);
        });
}

qm::Routine SceneChange::LoadScene(std::string sceneName) {
    if (Loading) Loading->SetActive(true);
    std::shared_ptr<qm::AsyncSceneLoad> load = qm::SceneManager::LoadSceneAsync(sceneName);
    // Without this the scene could appear as soon as it is loaded, before the percentage has run
    // to its end.
    load->allowSceneActivation = false;
    float elapsed = 0.f;
    percentage_ = 0.f;
    while (!load->isDone()) {
        co_await qm::NextFrame();
        elapsed += qm::Time::DeltaTime();
        // With frames of 0.5 s and progress already at 0.9, the percentage goes 0, 45, 90;
        // `elapsed` then restarts at 0 and the next two frames give 95 and 100.
        if (percentage_ >= 90.f) {
            percentage_ = Interpolate(percentage_, 100.f, elapsed);
            // The exact comparison can succeed because Interpolate clamps its factor to 1, which
            // lands on the target itself.
            if (percentage_ == 100.f) load->allowSceneActivation = true;
        } else {
            percentage_ = Interpolate(percentage_, load->progress() * 100.f, elapsed);
            if (percentage_ >= 90.f) elapsed = 0.f;
        }
    }
}
