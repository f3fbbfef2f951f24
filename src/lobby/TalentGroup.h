#pragma once
// The talent panel: the upgrade button starts a roulette in which the selector jumps across the
// six icons, faster then slower, and the icon it stops on gains a level. Five upgrades are free,
// later ones cost (n + n / 5) * 100 - 100 gold. The stored result (talent, count, gold) is one
// SaveAction; a failure there ends the draw with nothing charged.
#include <functional>
#include <string>
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class TalentSelect;
namespace qm {
class Button;
class GameObject;
class Image;
class ParticleEmitter;
class Text;
}  // namespace qm

class TalentGroup : public qm::Component {
public:
    std::vector<qm::Handle<TalentSelect>> talentSelects;
    qm::Handle<qm::GameObject> talentSelectTr;
    qm::Handle<qm::GameObject> effTalentSelect;
    qm::Handle<qm::Image> imgEmpty;
    qm::Handle<qm::GameObject> upgradeButton;
    std::string upgradeIdle, upgradeDont;  // sprite names
    qm::Handle<qm::Text> upgradeTxt;
    qm::Handle<qm::Text> txtGold;
    int currentPrice = 0;

    // The draws: the engine's seedable RandomInt in the game; tests force them.
    std::function<int(int, int)> randomInt;

    TalentGroup();
    void OnStart() override;
    void visit(qm::FieldVisitor& v) override;

    void Subscribe(TalentSelect* button);
    void Init();
    void UpgradeBtn();
    void OpenDiscription();
    void CloseDiscription();
    void UnselectTalent();
    static int TalentPriceFluctuations(int value);
    // Talent column of a roulette position, "" outside 0..5.
    static std::string TalentColumn(int position);

    bool Drawing() const { return drawing_; }

private:
    qm::Routine RandomSelectMove(int currentNum, int selectNum, float delayTime, bool controlDelay);
    void MoveSelector(int position);
    void HideBubbles();
    bool drawing_ = false;
};
