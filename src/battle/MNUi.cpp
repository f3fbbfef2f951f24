/*
 * Connects the battle managers to the screen in two ways. Events arrive through delegates that
 * OnStart sets and OnDestroy removes, while the skill and dodge fills are polled in the tick.
 * Panels are switched through Show and Shown, which tolerate empty handles, so a scene may leave a
 * panel out. The level-up and options panels stop the game by setting the global time scale to 0,
 * and the handlers that close them set it back to 1.
 */
#include "battle/MNUi.h"

#include <algorithm>

#include "abilities/PlayerAbility.h"
#include "abilities/SelectCell.h"
#include "actors/Actor.h"
#include "battle/ActorManager.h"
#include "battle/InGameManager.h"
#include "battle/Popup_Result.h"
#include "core/MGSound.h"
#include "data/CharacterSpec.h"
#include "lobby/UICommon.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/FollowCamera.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/SceneAction.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "lobby/CharacterManager.h"

QM_REGISTER_COMPONENT(MNUi);
QM_REGISTER_SCENE_ACTION(MNUi, ViewOption);
QM_REGISTER_SCENE_ACTION(MNUi, OnClickViewLobby);
QM_REGISTER_SCENE_ACTION(MNUi, OnClickBGM);
QM_REGISTER_SCENE_ACTION(MNUi, OnClickEffect);

namespace {

void Show(const qm::Handle<qm::GameObject>& object, bool on) {
    if (qm::GameObject* o = object.Get()) o->SetActive(on);
}

bool Shown(const qm::Handle<qm::GameObject>& object) {
    const qm::GameObject* o = object.Get();
    return o && o->activeSelf();
}

}  // namespace

void MNUi::visit(qm::FieldVisitor& v) {
    v.Ref("_uiSelect", _uiSelect);
    v.Ref("_uiWave", _uiWave);
    v.Ref("_uiOption", _uiOption);
    v.Ref("_txtWave", _txtWave);
    v.Ref("_txtUiWave", _txtUiWave);
    v.Ref("_followCamera", _followCamera);
    v.Ref("_camera", _camera);
    v.List("_selectCell", _selectCell);
    v.List("_sprSelect", _sprSelect);
    v.Ref("_trHpBarParent", _trHpBarParent);
    v.Ref("_uiResult", _uiResult);
    v.Ref("_imgSkill", _imgSkill);
    v.Ref("_imgDodge", _imgDodge);
    v.Ref("_sldBossHp", _sldBossHp);
    v.Ref("_uiBossHp", _uiBossHp);
    v.Ref("_shackStone", _shackStone);
    v.List("_bgm", _bgm);
    v.List("_effect", _effect);
}

void MNUi::OnStart() {
    // A manager that does not exist yet at this moment is skipped and not tried again, so its
    // callbacks would never reach the HUD.
    if (InGameManager* director = InGameManager::Instance()) {
        director->OnSelectUiHandler.Set(this, &MNUi::ViewSelectUi);
        director->OnWaveUiHandler.Set(this, &MNUi::ViewWaveUi);
    }
    if (ActorManager* manager = ActorManager::Instance()) manager->OnGameOverHandler.Set(this, &MNUi::ViewGameOvertUi);
    OnBossHpHandler.Set(this, &MNUi::BossHp);
    OnBossHpInitHandler.Set(this, &MNUi::InitBossHp);
    OnBossHpDieHandler.Set(this, &MNUi::DieBossHp);
}

void MNUi::OnDestroy() {
    // At teardown a manager may be gone before the HUD, so each is looked up again instead of
    // being remembered from OnStart.
    if (InGameManager* director = InGameManager::Instance()) {
        director->OnSelectUiHandler.Remove(this, &MNUi::ViewSelectUi);
        director->OnWaveUiHandler.Remove(this, &MNUi::ViewWaveUi);
    }
    if (ActorManager* manager = ActorManager::Instance())
        manager->OnGameOverHandler.Remove(this, &MNUi::ViewGameOvertUi);
    OnBossHpHandler.Remove(this, &MNUi::BossHp);
    OnBossHpInitHandler.Remove(this, &MNUi::InitBossHp);
    OnBossHpDieHandler.Remove(this, &MNUi::DieBossHp);
    // The boss tween is made with auto-kill off, so it does not end by itself and must be stopped
    // before its slider goes.
    _slidTweener.Kill();
}

void MNUi::Tick() {
    const ActorManager* manager = ActorManager::Instance();
    if (!manager) return;
    if (qm::Image* skill = _imgSkill.Get())
        if (Actor* hero = manager->_currentPlayer.Get()) skill->fillAmount = hero->CalculateSkillCool();
    if (qm::Image* dodge = _imgDodge.Get()) dodge->fillAmount = manager->CalculateDodgeCool();
}

void MNUi::ViewWaveUi(bool isOn, int wave) {
    // Both texts are written on the hiding call too; only the banner object is switched by isOn.
    if (qm::Text* banner = _txtUiWave.Get()) banner->text = "WAVE : " + std::to_string(wave);
    if (qm::Text* label = _txtWave.Get()) label->text = "Wave " + std::to_string(wave);
    Show(_uiWave, isOn);
}

void MNUi::ViewSelectUi() {
    // The cards are filled in before the panel appears. Time then stands still until OnClickSelect
    // starts it again.
    SetSelectBtn();
    Show(_uiSelect, true);
    qm::Time::SetTimeScale(0.f);
}

void MNUi::ViewGameOvertUi() {
    if (_isResultShown) return;
    _isResultShown = true;
    MGSound::Instance()->PlayEffectSound("result");
    const InGameManager* director = InGameManager::Instance();
    if (qm::GameObject* result = _uiResult.Get()) {
        // The popup gets its wave before it is activated. The director's number moves on when a
        // wave has spawned out, so clearing a chapter of 10 waves passes 11; without a director it
        // is 1.
        if (Popup_Result* popup = result->GetComponent<Popup_Result>()) popup->Init(director ? director->_currentWave : 1);
        result->SetActive(true);
    }
}

void MNUi::InitBossHp() {
    qm::Slider* slider = _sldBossHp.Get();
    if (!slider) return;
    // Filled directly, not by a slide, so the bar of a new boss opens full whatever the last one
    // left behind. The tween is created for the first boss only and reused by BossHp for the later
    // ones.
    slider->value = 1.f;
    if (!_slidTweener)
        _slidTweener = qm::Tweens::Value(*slider, slider->value, 1.f, 0.1f).SetEase(qm::Ease::Linear).SetAutoKill(false);
    Show(_uiBossHp, true);
}

void MNUi::BossHp(float hp, float maxHp) {
    const qm::Slider* slider = _sldBossHp.Get();
    if (!slider) return;
    // A boss raises the init callback before its first hit; without it there is no tween.
    _slidTweener.ChangeValues(slider->value, maxHp > 0.f ? hp / maxHp : 0.f);
    _slidTweener.Restart();
}

void MNUi::DieBossHp() { Show(_uiBossHp, false); }

// Rebuilds the full list of cards 0 to 9 on each level-up, so numbers taken out last time are back
// before the locked heroes are removed again.
void MNUi::SetSelectBtn() {
    _selectList.clear();
    for (int card = 0; card < 10; ++card) _selectList.push_back(card);
    // Card numbers 0..5 are the heroes 1..6: a hero not unlocked in the lobby is never offered.
    for (int hero = 1; hero <= 6; ++hero) {
        const CharacterSpec* record = CharacterManager::GetCharacterSpec(hero);
        if (record && record->Level > 0) continue;
        if (!record) qm::Log::Warning("no lobby record of hero " + std::to_string(hero) + "; its card is left out");
        // Removed by value, not by position, so earlier removals do not matter: a locked hero 4
        // takes out card 3. Cards 6 to 9 are never touched here.
        std::erase(_selectList, hero - 1);
    }
    // Must come after the filtering, because the cells draw from what is left in _selectList.
    for (const qm::Handle<SelectCell>& cell : _selectCell)
        if (SelectCell* c = cell.Get()) c->Init();
}

void MNUi::OnClickSelect(Ability type) {
    MGSound::Instance()->PlayEffectSound("select");
    if (PlayerAbility* abilities = PlayerAbility::Instance()) abilities->OnClickSelect(type);
    Show(_uiSelect, false);
    qm::Time::SetTimeScale(1.f);
}

void MNUi::ViewOption() {
    // One button opens and closes the panel; the panel's own active state decides which, so there
    // is no second flag to keep in step.
    if (Shown(_uiOption)) {
        qm::Time::SetTimeScale(1.f);
        Show(_uiOption, false);
        return;
    }
    MGSound::Instance()->PlayEffectSound("pause");
    qm::Time::SetTimeScale(0.f);
    Show(_uiOption, true);
}

void MNUi::OnClickViewLobby() {
    // The options panel may have stopped time, and the time scale is global, so it is restored
    // before leaving or the lobby could start frozen.
    qm::Time::SetTimeScale(1.f);
    MGSound* sound = MGSound::Instance();
    sound->StopBGMSound("InGame");
    sound->PlayBGMSound("Lobby", true);
    qm::SceneManager::LoadScene("Lobby");
}

void MNUi::PushLayer(UICommon* uiCommon) {
    // A panel pushed twice keeps its first place in the order, so one PopLayer is enough to remove
    // it.
    if (std::find(_layerList.begin(), _layerList.end(), uiCommon) == _layerList.end()) _layerList.emplace_back(uiCommon);
}

void MNUi::PopLayer(UICommon* uiCommon) {
    if (!uiCommon) return;
    const auto it = std::find(_layerList.begin(), _layerList.end(), uiCommon);
    if (it != _layerList.end()) _layerList.erase(it);
    // The panel opened last among those remaining becomes current; when none remains,
    // currentCanvas is left as it was.
    if (!_layerList.empty()) currentCanvas = _layerList.back();
}

void MNUi::ShowPair(const std::vector<qm::Handle<qm::GameObject>>& pair, bool on) {
    // Hiding the whole list first leaves at most one icon visible. The bounds check lets a list
    // with a single entry show nothing in the off state.
    for (const qm::Handle<qm::GameObject>& icon : pair) Show(icon, false);
    const size_t shown = on ? 0 : 1;
    if (shown < pair.size()) Show(pair[shown], true);
}

// The sound manager's return value picks the icon: true shows entry 0, false entry 1.
void MNUi::OnClickBGM() { ShowPair(_bgm, MGSound::Instance()->OnClickBGM()); }

void MNUi::OnClickEffect() { ShowPair(_effect, MGSound::Instance()->OnClickEffect()); }

void MNUi::PutCameraPlayer(qm::GameObject* player) {
    if (qm::FollowCamera* rig = _followCamera.Get()) rig->Follow(player);
}

qm::Routine MNUi::ShackCamera(float power, float timer) {
    // The handle is copied into the routine and asked again after the wait, since the camera may
    // be destroyed meanwhile; the code after the wait uses only this copy, not the HUD's fields.
    qm::Handle<qm::FollowCamera> rig = _followCamera;
    if (qm::CameraNoise* noise = rig ? rig->noise() : nullptr) noise->amplitudeGain = power;
    co_await qm::Wait(timer);
    // A shake started meanwhile is cut short here too: the first shake to end stills the camera.
    if (qm::CameraNoise* noise = rig ? rig->noise() : nullptr) noise->amplitudeGain = 0.f;
}
