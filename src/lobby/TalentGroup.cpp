/*
 * Runs the talent draw and keeps the panel in step with the save. Icons join through Subscribe;
 * Init reads the upgrade count, sets currentPrice and the button, and refreshes the icons' levels.
 * UpgradeBtn checks the save and the gold, sets drawing_ and starts RandomSelectMove, which runs
 * as two passes: one that speeds up and then starts one that slows down. The save is written only
 * when the second pass has stopped, and Init runs again after a successful store so that the next
 * price is ready.
 */
#include "lobby/TalentGroup.h"

#include "data/DBManager.h"
#include "data/SaveQuery.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SceneAction.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "lobby/LobbyNotice.h"
#include "lobby/SaveAction.h"
#include "lobby/ShopManager.h"
#include "lobby/TalentSelect.h"

QM_REGISTER_COMPONENT(TalentGroup);
QM_REGISTER_SCENE_ACTION(TalentGroup, Init);
QM_REGISTER_SCENE_ACTION(TalentGroup, UpgradeBtn);
QM_REGISTER_SCENE_ACTION(TalentGroup, OpenDiscription);
QM_REGISTER_SCENE_ACTION(TalentGroup, CloseDiscription);
QM_REGISTER_SCENE_ACTION(TalentGroup, UnselectTalent);

namespace {
// Null both when there is no DBManager and when it reports a save problem, so callers need a
// single check before reading.
DBManager* ReadableSave() {
    DBManager* db = DBManager::main.Get();
    return db && db->SaveProblem().empty() ? db : nullptr;
}
void Show(const qm::Handle<qm::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}
}  // namespace

TalentGroup::TalentGroup() : randomInt(qm::Random::RandomInt) {}

void TalentGroup::visit(qm::FieldVisitor& v) {
    v.Ref("talentSelectTr", talentSelectTr);
    v.Ref("effTalentSelect", effTalentSelect);
    v.Ref("imgEmpty", imgEmpty);
    v.Ref("upgradeButton", upgradeButton);
    v.Field("upgradeIdle", upgradeIdle);
    v.Field("upgradeDont", upgradeDont);
    v.Ref("upgradeTxt", upgradeTxt);
    v.Ref("txtGold", txtGold);
}

void TalentGroup::Subscribe(TalentSelect* button) {
    talentSelects.emplace_back(button);
    // Icons on a page shown for the first time subscribe after the tab's Init ran: they take
    // their level now rather than showing the content's placeholder.
    if (DBManager* db = ReadableSave(); db && button)
        button->SetLevel(db->DataBaseIntRead(SaveQuery::Select("talent", button->gameObject().name)));
}

void TalentGroup::OnStart() {
    Show(effTalentSelect, false);
    if (imgEmpty) imgEmpty->SetEnabled(false);
}

// Integer division adds an extra step per five upgrades: 4 gives 0, 5 gives (5 + 1) * 100 - 100 =
// 500, 9 gives 900 and 10 jumps to 1100.
int TalentGroup::TalentPriceFluctuations(int value) { return value < 5 ? 0 : (value + value / 5) * 100 - 100; }

std::string TalentGroup::TalentColumn(int position) {
    static const char* const columns[] = {"tal_hp", "tal_atk", "tal_aspd", "tal_gold", "tal_key", "tal_finish"};
    return position >= 0 && position < 6 ? columns[position] : "";
}

// On an unusable save the panel keeps what it last showed. UpgradeBtn and the draw use
// currentPrice as it is left here, so this has to run again after the upgrade count changes.
void TalentGroup::Init() {
    DBManager* db = ReadableSave();
    if (!db) return;
    const int n = db->DataBaseIntRead(SaveQuery::Select("num_of_talent", "num_of_talent"));
    Show(effTalentSelect, false);
    qm::Image* picture = upgradeButton ? upgradeButton->GetComponent<qm::Image>() : nullptr;
    qm::Button* button = upgradeButton ? upgradeButton->GetComponent<qm::Button>() : nullptr;
    if (n < 5) {
        if (picture) picture->sprite = upgradeIdle;
        if (upgradeTxt) upgradeTxt->text = "Free";
        currentPrice = 0;
    } else {
        currentPrice = TalentPriceFluctuations(n);
        if (upgradeTxt) upgradeTxt->text = std::to_string(currentPrice) + " Gold";
        // Gold equal to the price is enough: 500 against 500 leaves the button usable, 499 does
        // not.
        const bool short_ = db->DataBaseIntRead(SaveQuery::Select("currency", "currency_gold")) < currentPrice;
        if (picture) picture->sprite = short_ ? upgradeDont : upgradeIdle;
        if (button) button->interactable = !short_;
    }
    for (const auto& icon : talentSelects)
        if (icon) icon->SetLevel(db->DataBaseIntRead(SaveQuery::Select("talent", icon->gameObject().name)));
}

void TalentGroup::HideBubbles() {
    for (const auto& icon : talentSelects)
        if (icon) Show(icon->discription, false);
}

// The position is an index into talentSelects, which is in subscription order; one outside the
// list, or an icon that is gone, leaves the selector where it is.
void TalentGroup::MoveSelector(int position) {
    if (!talentSelectTr || position < 0 || position >= static_cast<int>(talentSelects.size())) return;
    if (TalentSelect* icon = talentSelects[position].Get())
        talentSelectTr->transform().SetLocalPosition(icon->transform().localPosition());
}

void TalentGroup::UpgradeBtn() {
    if (drawing_) {
        LobbyNotice::Show("The talent roulette is still turning.");
        return;
    }
    DBManager* db = ReadableSave();
    if (!db) {
        LobbyNotice::Show("Talent upgrade refused: the save file cannot be used.", true);
        return;
    }
    // Checked again here: the gold may have changed since the button was last set up.
    if (currentPrice > 0 && db->DataBaseIntRead(SaveQuery::Select("currency", "currency_gold")) < currentPrice) {
        LobbyNotice::Show("Not enough gold: the next talent costs " + std::to_string(currentPrice) + " gold.");
        return;
    }
    // Set before the routine starts and cleared only when the draw has its outcome, so a press in
    // between is refused above.
    drawing_ = true;
    HideBubbles();
    if (imgEmpty) imgEmpty->SetEnabled(true);
    UnselectTalent();
    StartRoutine(RandomSelectMove(0, 0, 1.f, true));
}

void TalentGroup::OpenDiscription() {
    HideBubbles();
    qm::GameObject* pressed = qm::World::Current().GetSystem<qm::UiSystem>().SelectedObject();
    TalentSelect* icon = nullptr;
    // The pressed object may be a child of the icon, so the walk goes up to the nearest
    // TalentSelect; when there is none, the bubbles just stay hidden.
    for (qm::GameObject* o = pressed; o && !icon; o = o->parent()) icon = o->GetComponent<TalentSelect>();
    DBManager* db = ReadableSave();
    if (!icon || !db) return;
    icon->SetLevel(db->DataBaseIntRead(SaveQuery::Select("talent", icon->gameObject().name)));
    Show(icon->discription, true);
    for (size_t i = 0; i < talentSelects.size(); ++i)
        if (talentSelects[i].Get() == icon) MoveSelector(static_cast<int>(i));
    Show(talentSelectTr, true);
}

void TalentGroup::CloseDiscription() { HideBubbles(); }

void TalentGroup::UnselectTalent() { Show(talentSelectTr, false); }

// delayTime is a rate, not a time: each wait lasts 1 / (2 * delayTime) seconds. The first pass
// raises it from 2 to 51, so the waits shrink from 0.25 s to about 0.01 s. The second starts at 51
// and lowers it after each wait, so its last wait is 0.25 s at 2 and the divisor never reaches 0.
qm::Routine TalentGroup::RandomSelectMove(int currentNum, int selectNum, float delayTime, bool controlDelay) {
    Show(talentSelectTr, true);
    Show(effTalentSelect, false);
    const int icons = static_cast<int>(talentSelects.size());
    // Each step redraws until the position differs from the last one, so the selector visibly
    // moves; with a single icon the redraw is skipped, as it could never end.
    for (int i = 0; i < 50; ++i) {
        while (selectNum == currentNum && icons > 1) selectNum = randomInt(0, icons);
        if (controlDelay) {
            delayTime += 1.f;
        } else {
            co_await qm::Wait(1.f / (2.f * delayTime));
            delayTime -= 1.f;
        }
        MoveSelector(selectNum);
        currentNum = selectNum;
        if (controlDelay) co_await qm::Wait(1.f / (2.f * delayTime));
    }
    if (controlDelay) {
        // Hands over the position and speed reached, so the second pass carries on without a jump
        // in tempo.
        StartRoutine(RandomSelectMove(currentNum, selectNum, delayTime, false));
        co_return;
    }
    const std::string column = TalentColumn(currentNum);
    if (column.empty()) {
        drawing_ = false;
        co_return;
    }
    const int price = currentPrice;
    const bool stored = SaveAction::Run("Talent upgrade", [&](DBManager& db) {
        db.DataBaseIntReadUpdate("talent", column, 1);
        db.DataBaseIntReadUpdate("num_of_talent", "num_of_talent", 1);
        db.DataBaseIntReadUpdate("currency", "currency_gold", -price);
    });
    drawing_ = false;
    if (!stored) {
        // Nothing was stored and the player is told why; the overlay goes too, or the panel
        // would stay locked for the rest of the visit.
        if (imgEmpty) imgEmpty->SetEnabled(false);
        co_return;
    }
    if (ShopManager* shop = ShopManager::main.Get()) shop->TxtUpdateView(txtGold.Get(), "currency", "currency_gold");
    if (imgEmpty) imgEmpty->SetEnabled(false);
    DBManager* db = ReadableSave();
    const int level = db ? db->DataBaseIntRead(SaveQuery::Select("talent", column)) : 0;
    Init();
    for (size_t i = 0; i < talentSelects.size(); ++i) {
        qm::Handle<TalentSelect> icon = talentSelects[i];
        // Matched by object name, since an icon's place in talentSelects need not be its column's
        // place in TalentColumn.
        if (!icon || icon->gameObject().name != column) continue;
        MoveSelector(static_cast<int>(i));
        co_await qm::Wait(static_cast<float>(randomInt(0, 51)) / 100.f);
        // The icon may be destroyed during the wait. The Handle is a copy, so a Subscribe that
        // grows the list meanwhile does not affect it.
        if (!icon) continue;
        icon->SetLevel(level);
        Show(icon->discription, true);
        if (effTalentSelect && talentSelectTr) {
            effTalentSelect->transform().SetPosition(talentSelectTr->transform().position());
            effTalentSelect->SetActive(true);
            if (auto* particles = effTalentSelect->GetComponent<qm::ParticleEmitter>()) particles->Play();
        }
    }
}
