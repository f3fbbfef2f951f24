/*
 * Runs the lobby shop: selling packs, opening chests and showing balances, odds and rewards. A
 * purchase or chest changes the save inside one SaveAction, and the screen is refreshed from the
 * database only after that succeeds. A routine then plays the pack's effect or reveals the chest's
 * lines. Three flags keep these from overlapping: `doShopping` while the purchase window is open,
 * `doOpen` while a chest reveals its lines, and `effectPlaying_` while a pack's effect is up.
 */
#include "lobby/ShopManager.h"

#include <vector>

#include "data/DBManager.h"
#include "data/HeroSpec.h"
#include "data/SaveQuery.h"
#include "data/SpecManager.h"
#include "engine/core/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/SceneAction.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "lobby/BtnScale.h"
#include "lobby/CharacterManager.h"
#include "lobby/ChestRule.h"
#include "lobby/LobbyNotice.h"
#include "lobby/RewardGroup.h"
#include "lobby/RewardUnit.h"
#include "lobby/SaveAction.h"

QM_REGISTER_COMPONENT(ShopManager);
QM_REGISTER_SCENE_ACTION(ShopManager, OpenPurchase);
QM_REGISTER_SCENE_ACTION(ShopManager, ClosePurchase);
QM_REGISTER_SCENE_ACTION(ShopManager, Payment_Gold_1);
QM_REGISTER_SCENE_ACTION(ShopManager, Payment_Gold_2);
QM_REGISTER_SCENE_ACTION(ShopManager, Payment_Key_1);
QM_REGISTER_SCENE_ACTION(ShopManager, Payment_Key_2);
QM_REGISTER_SCENE_ACTION(ShopManager, Payment_Ads);
QM_REGISTER_SCENE_ACTION(ShopManager, Open_Chest_1);
QM_REGISTER_SCENE_ACTION(ShopManager, Open_Chest_2);
QM_REGISTER_SCENE_ACTION(ShopManager, CloseReward);

namespace {

std::string HeroColumn(int k) { return "character_" + std::to_string(k); }

// Falls back to the raw column name when the hero has no spec, so the odds text still has a label
// for it.
std::string HeroName(int k) {
    const HeroSpec* spec = SpecManager::GetHeroSpec(CharacterManager::IndexCharacter(HeroColumn(k)));
    return spec ? spec->Name : HeroColumn(k);
}

void SetActive(const qm::Handle<qm::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

// Chest draws go through this member and not straight to the engine, so replacing it controls
// every draw. A replacement must exclude the upper bound, as the chest rolls expect.
ShopManager::ShopManager() : randomInt(qm::Random::RandomInt) {}

void ShopManager::visit(qm::FieldVisitor& v) {
    v.Ref("txtGold", txtGold);
    v.Ref("txtKey", txtKey);
    v.Ref("txtJewel", txtJewel);
    v.Ref("popupPurchaseTr", popupPurchaseTr);
    v.Ref("popupOpenChest", popupOpenChest);
    v.Ref("openChest1", openChest1);
    v.Ref("openChest2", openChest2);
    v.Ref("openResultChest1", openResultChest1);
    v.Ref("openResultChest2", openResultChest2);
    v.Template("effKey1", effKey1);
    v.Template("effKey2", effKey2);
    v.Template("effGold1", effGold1);
    v.Template("effGold2", effGold2);
    v.Ref("_txtOdds1", _txtOdds1);
    v.Ref("_txtOdds2", _txtOdds2);
}

void ShopManager::OnStart() {
    main.Reset(this);
    Init();
}

void ShopManager::Init() {
    doOpen = false;
    doShopping = false;
    TxtUpdateView(txtGold.Get(), "currency", "currency_gold");
    TxtUpdateView(txtKey.Get(), "currency", "currency_key");
    TxtUpdateView(txtJewel.Get(), "currency", "currency_jewel");
    SetActive(popupPurchaseTr, false);
    SetActive(popupOpenChest, false);
    UpdateOdds();
}

// Leaves the text as it was when there is no database or the save cannot be used, so no made-up
// balance is shown.
void ShopManager::TxtUpdateView(qm::Text* txt, const std::string& queryTable, const std::string& queryField) {
    DBManager* db = DBManager::main.Get();
    if (!txt || !db || !db->SaveProblem().empty()) return;
    txt->text = std::to_string(db->DataBaseIntRead(SaveQuery::Select(queryTable, queryField)));
}

void ShopManager::UpdateOdds() {
    DBManager* db = DBManager::main.Get();
    // This must stay the same test as the one in OpenChest, or the shop would show the odds of a
    // different rule than the one drawn. Without a usable save the ordinary key chest odds are
    // shown.
    const bool first = db && db->SaveProblem().empty() && db->DataBaseIntRead(SaveQuery::Select("purchase", "chest1")) == 0;
    if (_txtOdds1) _txtOdds1->text = (first ? ChestRule::FirstOpen() : ChestRule::Chest1()).OddsText(HeroName);
    if (_txtOdds2) _txtOdds2->text = ChestRule::Chest2().OddsText(HeroName);
}

void ShopManager::OpenPurchase() {
    if (doShopping) return;
    doShopping = true;
    SetActive(popupPurchaseTr, true);
    const qm::GameObject* pressed = qm::World::Current().GetSystem<qm::UiSystem>().SelectedObject();
    qm::GameObject* bg = popupPurchaseTr ? popupPurchaseTr->Find("BG") : nullptr;
    if (!bg) return;
    // The window holds one child per offer. Those with a BtnScale are hidden first, then the child
    // with the same name as the pressed button is shown, so the names of button and child must
    // match. With nothing selected, these children stay hidden.
    for (const auto& child : bg->children())
        if (child->GetComponent<BtnScale>()) child->SetActive(false);
    if (!pressed) return;
    for (const auto& child : bg->children())
        if (child->name == pressed->name) child->SetActive(true);
}

void ShopManager::ClosePurchase() {
    doShopping = false;
    SetActive(popupPurchaseTr, false);
}

// Sells one pack: checks the price, applies the pack's amounts and its purchase counter in one
// transaction, then refreshes the balances and starts the effect.
void ShopManager::Buy(const Pack& pack) {
    // Left to us: a second press while the last pack's celebration is up (1 s) is a double
    // click, not a second purchase.
    if (effectPlaying_) {
        LobbyNotice::Show("The last purchase is still being delivered; press again in a moment.");
        return;
    }
    // Needed beside `done`: when the gold is short the body returns without writing, yet the
    // action still commits and reports true. Only this flag tells that case from a real sale.
    bool affordable = true;
    const bool done = SaveAction::Run(std::string("Purchase ") + pack.name, [&](DBManager& db) {
        // Read inside the action, before any amount is applied, so gold from the pack itself
        // cannot help pay for it. At a price of 600, a balance of 599 is refused and 600 leaves 0.
        if (pack.price > 0 && db.DataBaseIntRead(SaveQuery::Select("currency", "currency_gold")) < pack.price) {
            affordable = false;
            return;
        }
        if (pack.gold) db.DataBaseIntReadUpdate("currency", "currency_gold", pack.gold);
        if (pack.jewels) db.DataBaseIntReadUpdate("currency", "currency_jewel", pack.jewels);
        if (pack.keys) db.DataBaseIntReadUpdate("currency", "currency_key", pack.keys);
        if (pack.price) db.DataBaseIntReadUpdate("currency", "currency_gold", -pack.price);
        db.DataBaseIntReadUpdate("purchase", pack.counter, 1);
    });
    if (!affordable) {
        // Nothing at all happens, as a pack the player cannot pay for; only the message.
        LobbyNotice::Show("Not enough gold: " + std::string(pack.name) + " costs " + std::to_string(pack.price) + " gold.");
        return;
    }
    if (!done) return;
    doShopping = false;
    TxtUpdateView(txtGold.Get(), "currency", "currency_gold");
    TxtUpdateView(txtJewel.Get(), "currency", "currency_jewel");
    TxtUpdateView(txtKey.Get(), "currency", "currency_key");
    // `effect` is a pointer to a member, resolved on this shop to the template for the pack.
    StartRoutine(EffObj(this->*pack.effect));
}

void ShopManager::Payment_Gold_1() { Buy({"gold pack 1", 5000, 2, 0, 0, "gold1", &ShopManager::effGold1}); }
void ShopManager::Payment_Gold_2() { Buy({"gold pack 2", 10000, 5, 0, 0, "gold2", &ShopManager::effGold2}); }
// The key packs are paid in gold: 600 for one key here, or 2500 for five below, which is 500 a
// key. The gold packs have price 0 and so skip the gold check.
void ShopManager::Payment_Key_1() { Buy({"key pack 1", 0, 0, 1, 600, "key1", &ShopManager::effKey1}); }
void ShopManager::Payment_Key_2() { Buy({"key pack 2", 0, 0, 5, 2500, "key2", &ShopManager::effKey2}); }

void ShopManager::Payment_Ads() {
    // One action covers both counters, so they rise together or not at all.
    SaveAction::Run("Advertisement reward", [](DBManager& db) {
        db.DataBaseIntReadUpdate("shop", "advertisement", 1);
        db.DataBaseIntReadUpdate("purchase", "advertisement", 1);
    });
}

void ShopManager::Open_Chest_1() { OpenChest(1); }
void ShopManager::Open_Chest_2() { OpenChest(2); }

// A hero that is still locked spends one piece on the unlock: 3 pieces for a new hero set its
// column to 1 and bank 2, while an unlocked hero banks all 3. Must run inside a SaveAction body,
// because the two writes belong together.
void ShopManager::GivePieces(DBManager& db, int heroColumn, int pieces) {
    const std::string column = HeroColumn(heroColumn);
    if (db.DataBaseIntRead(SaveQuery::Select("character", column)) <= 0) {
        db.DataBaseIntReadUpdate("character", column, 1);
        db.DataBaseIntReadUpdate("character_piece", column, pieces - 1);
    } else {
        db.DataBaseIntReadUpdate("character_piece", column, pieces);
    }
}

void ShopManager::OpenChest(int chest) {
    const char* currency = chest == 1 ? "currency_key" : "currency_jewel";
    const char* what = chest == 1 ? "keys" : "jewels";
    if (doOpen) {
        LobbyNotice::Show("A chest is still opening: wait for its last reward.");
        return;
    }
    if (doShopping) {
        LobbyNotice::Show("Close the purchase window first.");
        return;
    }
    DBManager* db = DBManager::main.Get();
    // Gives the friendly refusal before any transaction starts. A missing or unusable save passes
    // through here on purpose, since SaveAction refuses it with its own message.
    if (db && db->SaveProblem().empty() && db->DataBaseIntRead(SaveQuery::Select("currency", currency)) < 5) {
        LobbyNotice::Show(std::string("Not enough ") + what + ": this chest costs 5 " + what + ".");
        return;
    }
    ChestReward reward;
    // The price, the draw, the rewards and the counter go in together or not at all.
    const bool done = SaveAction::Run(chest == 1 ? "Opening the key chest" : "Opening the jewel chest", [&](DBManager& db) {
        db.DataBaseIntReadUpdate("currency", currency, -5);
        // Must be read before the counter is raised below; afterwards it would no longer be 0 and
        // the first-chest rule would never apply.
        const bool first = chest == 1 && db.DataBaseIntRead(SaveQuery::Select("purchase", "chest1")) == 0;
        const ChestRule& rule = chest == 2 ? ChestRule::Chest2() : first ? ChestRule::FirstOpen() : ChestRule::Chest1();
        // Copied out of the body because the screen shows this same draw after the commit; drawing
        // again would show something the save does not hold.
        reward = rule.Draw(randomInt);
        // Each hero line lands before the next is applied, so a hero named twice is unlocked once.
        for (int line = 0; line < reward.lines; ++line) GivePieces(db, reward.heroColumn[line], reward.pieces[line]);
        db.DataBaseIntReadUpdate("currency", "currency_gold", reward.gold);
        db.DataBaseIntReadUpdate("currency", "currency_key", reward.keys);
        db.DataBaseIntReadUpdate("purchase", chest == 1 ? "chest1" : "chest2", 1);
    });
    if (!done) return;
    // From here on the chest is paid for and saved. A failed action returns above, leaving the
    // flags and the popup as they were.
    lastReward_ = reward;
    doOpen = true;
    doShopping = false;
    RewardGroup* group = (chest == 1 ? openResultChest1 : openResultChest2).Get();
    // Hides the lines left from an earlier opening before the popup appears, so that they can be
    // revealed again in turn.
    if (group) group->Init();
    SetActive(popupOpenChest, true);
    SetActive(openChest1, chest == 1);
    SetActive(openChest2, chest == 2);
    TxtUpdateView(txtGold.Get(), "currency", "currency_gold");
    TxtUpdateView(txtKey.Get(), "currency", "currency_key");
    TxtUpdateView(txtJewel.Get(), "currency", "currency_jewel");
    ShowReward(group, reward);
    // The first key chest has just raised its counter, so the odds must switch from the
    // first-chest rule to the ordinary one.
    UpdateOdds();
    StartRoutine(ResultOpenChest(qm::Handle<RewardGroup>(group)));
}

// Fills the lines in while they are still hidden; ResultOpenChest makes them visible afterwards.
// Units are matched by object name, so renaming one in the scene leaves its content unset.
void ShopManager::ShowReward(RewardGroup* group, const ChestReward& reward) {
    if (!group) return;
    for (const auto& unit : group->rewards) {
        if (!unit) continue;
        const std::string& name = unit->gameObject().name;
        qm::Text* text = unit->AmountText();
        const int line = name == "Hero_1" ? 0 : name == "Hero_2" ? 1 : -1;
        if (name == "Gold" && text) text->text = std::to_string(reward.gold);
        else if (name == "Key" && text) text->text = std::to_string(reward.keys);
        else if (line >= 0 && line < reward.lines) {
            unit->ShowHero(HeroColumn(reward.heroColumn[line]));
            if (text) text->text = std::to_string(reward.pieces[line]) + " pieces";
        }
    }
}

// Reveals one name of `steps` every 0.25 s, in that fixed order whatever the order of
// subscription. A group of three units takes 0.75 s and stops at "Hero_1"; one of four takes 1 s.
qm::Routine ShopManager::ResultOpenChest(qm::Handle<RewardGroup> rewardGroup) {
    static const char* const steps[] = {"Gold", "Key", "Hero_1", "Hero_2"};
    const size_t count = rewardGroup ? rewardGroup->rewards.size() : 0;
    for (size_t i = 0; i < count; ++i) {
        co_await qm::Wait(0.25f);
        // The group may go away during a wait, and a group with more than four units would run
        // past `steps`; both cases keep waiting but show nothing.
        if (!rewardGroup || i >= 4) continue;
        for (const auto& unit : rewardGroup->rewards)
            if (unit && unit->gameObject().name == steps[i]) unit->gameObject().SetActive(true);
    }
    // Releases OpenChest and CloseReward, which refuse while this is set. With no group the loop
    // is skipped and the flag clears without a wait.
    doOpen = false;
}

void ShopManager::CloseReward() {
    if (doOpen) {
        LobbyNotice::Show("The chest is still opening.");
        return;
    }
    if (openResultChest1) openResultChest1->Init();
    if (openResultChest2) openResultChest2->Init();
    SetActive(popupOpenChest, false);
}

// Shows a copy of the effect under the purchase popup for one second. `effectPlaying_` is held for
// that time even when there is nothing to copy, so the pause between purchases that Buy enforces
// does not depend on the effect.
qm::Routine ShopManager::EffObj(qm::TemplateRef effect) {
    effectPlaying_ = true;
    qm::GameObject* copy = nullptr;
    if (effect && popupPurchaseTr) copy = &qm::World::Current().Instantiate(*effect.Get(), popupPurchaseTr.Get());
    // The copy can be destroyed during the wait, for instance along with its parent, so it is held
    // by a handle and tested before Destroy.
    qm::Handle<qm::GameObject> held(copy);
    co_await qm::Wait(1.f);
    if (held) qm::World::Current().Destroy(held.Get());
    effectPlaying_ = false;
}
