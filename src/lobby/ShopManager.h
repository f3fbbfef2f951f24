#pragma once
// The lobby's shop: gold packs, key packs and the two chests, plus the lobby's currency texts
// (other lobby screens refresh them through `main`). Every action changes the save in one
// SaveAction, so a failure halfway charges nothing; refusals (short of currency, a press while a
// purchase or a reveal runs, an unusable save) are shown on the lobby's message line.
//
// Beyond the chest rules themselves, the shop shows each chest's odds before buying
// (`_txtOdds1`, `_txtOdds2`), written from the same ChestRule the draw uses.
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/routines/Routine.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Handle.h"
#include "lobby/ChestReward.h"

class ChestRule;
class DBManager;
class RewardGroup;
namespace qm {
class GameObject;
class Text;
}  // namespace qm

class ShopManager : public qm::Component {
public:
    static inline qm::Handle<ShopManager> main;

    qm::Handle<qm::Text> txtGold, txtKey, txtJewel;
    qm::Handle<qm::GameObject> popupPurchaseTr;
    qm::Handle<qm::GameObject> popupOpenChest;
    qm::Handle<qm::GameObject> openChest1, openChest2;
    qm::Handle<RewardGroup> openResultChest1, openResultChest2;
    qm::TemplateRef effKey1, effKey2, effGold1, effGold2;
    qm::Handle<qm::Text> _txtOdds1, _txtOdds2;  // the odds of the next opening of each chest
    bool doOpen = false;
    bool doShopping = false;
    int _gold = 0, _key = 0, _jewel = 0;  // declared; not used

    // The draws: the engine's seedable RandomInt in the game; tests force them.
    std::function<int(int, int)> randomInt;

    ShopManager();
    void OnStart() override;
    void visit(qm::FieldVisitor& v) override;

    void Init();
    void TxtUpdateView(qm::Text* txt, const std::string& queryTable, const std::string& queryField);
    void OpenPurchase();
    void ClosePurchase();
    void Payment_Gold_1();
    void Payment_Gold_2();
    void Payment_Key_1();
    void Payment_Key_2();
    void Payment_Ads();
    void Open_Chest_1();
    void Open_Chest_2();
    void CloseReward();
    // Both odds texts, for the rules the next openings will use.
    void UpdateOdds();

    // The rewards of the last opening, as drawn.
    const ChestReward& LastReward() const { return lastReward_; }

private:
    struct Pack {
        const char* name;
        int gold, jewels, keys, price;  // price in gold; 0 = no check
        const char* counter;
        qm::TemplateRef ShopManager::*effect;
    };
    void Buy(const Pack& pack);
    void OpenChest(int chest);
    // Hero column k gets n pieces; a locked hero is unlocked by the first of them.
    static void GivePieces(DBManager& db, int heroColumn, int pieces);
    void ShowReward(RewardGroup* group, const ChestReward& reward);
    qm::Routine ResultOpenChest(qm::Handle<RewardGroup> rewardGroup);
    qm::Routine EffObj(qm::TemplateRef effect);

    ChestReward lastReward_;
    bool effectPlaying_ = false;  // a pack's celebration is still up: a second press is a double click
};
