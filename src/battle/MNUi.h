#pragma once
// The battle HUD: turns the battle's callbacks into screen changes — the wave label and banner,
// the level-up cards (the game stands still while they are shown), the boss bar, the result
// popup once at the end — fills the skill and dodge buttons every frame, runs the options panel
// (a pause) with its sound switches and the way back, aims and shakes the follow camera. It also
// holds scene content others use: the HUD camera, the HP bar parent, the crystal's stone image,
// the card pictures and the remaining card numbers, and the list of open UICommon panels.
#include <string>
#include <vector>

#include "abilities/Ability.h"
#include "core/MonoSingleton.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Delegate.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Tween.h"

class SelectCell;
class UICommon;
namespace qm {
class Camera;
class FollowCamera;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace qm

class MNUi : public MonoSingleton<MNUi> {
public:
    qm::Delegate<void(float, float)> OnBossHpHandler;  // (hp, maxHp), raised by a boss per hit
    qm::Delegate<void()> OnBossHpInitHandler;          // raised by a boss when it is set up
    qm::Delegate<void()> OnBossHpDieHandler;           // raised by a boss when it dies
    qm::Handle<qm::GameObject> _uiSelect;              // level-up choice panel
    qm::Handle<qm::GameObject> _uiWave;                // wave banner
    qm::Handle<qm::GameObject> _uiOption;              // options panel (a pause)
    qm::Handle<qm::Text> _txtWave;                     // "Wave " + number, always shown
    qm::Handle<qm::Text> _txtUiWave;                   // the banner's "WAVE : " + number
    qm::Handle<qm::FollowCamera> _followCamera;        // follows the main hero, shakes
    qm::Handle<qm::Camera> _camera;                    // HUD camera for world-to-screen
    std::vector<qm::Handle<SelectCell>> _selectCell;   // the cards of the level-up panel
    std::vector<int> _selectList;                      // card numbers still to draw from
    std::vector<std::string> _sprSelect;               // card pictures by card number
    qm::Handle<qm::GameObject> _trHpBarParent;         // parent of every HP bar
    qm::Handle<qm::GameObject> _uiResult;              // result popup (Popup_Result)
    qm::Handle<qm::Image> _imgSkill;                   // filled by the skill's remaining cool-down
    qm::Handle<qm::Image> _imgDodge;                   // filled by the dodge's remaining cool-down
    qm::Handle<qm::Slider> _sldBossHp;
    qm::Handle<qm::GameObject> _uiBossHp;
    qm::Handle<qm::GameObject> _shackStone;            // stone image shaken on crystal hits
    std::vector<qm::Handle<qm::GameObject>> _bgm;      // [0] shown with music on, [1] off
    std::vector<qm::Handle<qm::GameObject>> _effect;   // [0] shown with effect sounds on, [1] off
    qm::Tween _slidTweener;                            // the boss bar's slide, made once
    std::vector<qm::Handle<UICommon>> _layerList;      // open panels, in the order they opened
    qm::Handle<UICommon> currentCanvas;                // the last open panel after one closed

    void visit(qm::FieldVisitor& v) override;
    void OnStart() override;
    void OnDestroy() override;
    void Tick() override;

    // Callbacks of the battle.
    void ViewWaveUi(bool isOn, int wave);
    void ViewSelectUi();
    void ViewGameOvertUi();  // only the first call of a battle opens (and pays) the result
    void BossHp(float hp, float maxHp);
    void InitBossHp();
    void DieBossHp();

    // Level-up choice.
    void SetSelectBtn();
    void OnClickSelect(Ability type);

    // Buttons of the HUD.
    void ViewOption();
    void OnClickViewLobby();
    void OnClickBGM();
    void OnClickEffect();

    // Open panels: every UICommon registers when shown and leaves when hidden.
    void PushLayer(UICommon* uiCommon);
    void PopLayer(UICommon* uiCommon);

    // Camera.
    void PutCameraPlayer(qm::GameObject* player);
    // The shake routine; the caller starts it on its own component.
    qm::Routine ShackCamera(float power, float timer);


private:
    static void ShowPair(const std::vector<qm::Handle<qm::GameObject>>& pair, bool on);

    bool _isResultShown = false;
};
