/*
 * Draws a level-up card from the HUD's shared list and wires its button. SetType picks a number at
 * random, GetType takes it out of the list and dresses the card through the kCards table, and a
 * click passes the resulting _type back to the HUD. Since the cards share one list, the order in
 * which they are set up decides what is left for the later ones.
 */
#include "abilities/SelectCell.h"

#include <algorithm>
#include <array>
#include <vector>

#include "battle/MNUi.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

QM_REGISTER_COMPONENT(SelectCell);

namespace {

struct Card {
    const char* title;
    Ability type;
};
// Card numbers 0..5 are the heroes of hero index 1..6.
constexpr std::array<Card, 10> kCards{{
    {"FIREBAT", Ability::FirePlayer},
    {"SOULMASTER", Ability::LaserPlayer},
    {"BABARIAN", Ability::BarBarPlayer},
    {"DARKMAGE", Ability::BlackHolePlayer},
    {"ICEWIZARD", Ability::IcePlayer},
    {"BUMBER", Ability::MinePlayer},
    {"HEAL & INCREASE MAX HP", Ability::Hp},
    {"ATK INCREASE", Ability::AttackPower},
    {"SKILL COOL TIME REDUCTION", Ability::SkillCool},
    {"CRYSTAL HP & INCREASE MAX HP", Ability::CristalHp},
}};

}  // namespace

void SelectCell::visit(qm::FieldVisitor& v) {
    v.Enum("_type", _type,
           {"FirePlayer", "BarBarPlayer", "IcePlayer", "MinePlayer", "LaserPlayer", "BlackHolePlayer", "Hp",
            "AttackPower", "SkillCool", "CristalHp", "MAX"});
    v.Ref("_txtExplanation", _txtExplanation);
    v.Ref("_imgBG", _imgBG);
}

// Writes type and title only on success, so a caller may pass its own fields and keep them
// unchanged for a bad number. Card 1, for example, gives SOULMASTER and LaserPlayer.
bool SelectCell::CardOf(int card, Ability& type, std::string& title) {
    if (card < 0 || card >= static_cast<int>(kCards.size())) return false;
    type = kCards[static_cast<size_t>(card)].type;
    title = kCards[static_cast<size_t>(card)].title;
    return true;
}

void SelectCell::SetType() {
    MNUi* hud = MNUi::Instance();
    if (!hud) return;
    const std::vector<int>& remaining = hud->_selectList;
    const int index = qm::Random::RandomInt(0, static_cast<int>(remaining.size()));
    if (remaining.empty()) {
        // More cards than numbers left: this card offers nothing, says so, and a click on it only
        // closes the panel (a MAX pick changes nothing).
        qm::Log::Warning("level-up card " + gameObject().name + ": no card number left to draw");
        _type = Ability::MAX;
        if (qm::Text* text = _txtExplanation.Get()) text->text = kNoCardText;
        if (qm::Image* image = _imgBG.Get()) image->sprite.clear();
    } else {
        // The number is passed by value, so GetType can erase it from this same list.
        GetType(remaining[static_cast<size_t>(index)]);
    }
    if (qm::Button* button = GetComponent<qm::Button>()) {
        // SetType may run again on the same button; without this, one click would report the pick
        // once for each earlier draw.
        button->onClick.RemoveAllListeners();
        // The listener holds a handle instead of this, so a click after the cell is gone does
        // nothing. It reads _type at the time of the click.
        qm::Handle<SelectCell> self(this);
        button->onClick.AddListener([self] {
            if (SelectCell* cell = self.Get())
                if (MNUi* ui = MNUi::Instance()) ui->OnClickSelect(cell->_type);
        });
    }
}

void SelectCell::GetType(int card) {
    MNUi* hud = MNUi::Instance();
    if (hud) {
        std::vector<int>& remaining = hud->_selectList;
        auto it = std::find(remaining.begin(), remaining.end(), card);
        // A number that is not in the list is still dressed; nothing is removed then.
        if (it != remaining.end()) remaining.erase(it);
        // Without a sprite for this number the picture stays as it was.
        if (qm::Image* image = _imgBG.Get(); image && card >= 0 && card < static_cast<int>(hud->_sprSelect.size()))
            image->sprite = hud->_sprSelect[static_cast<size_t>(card)];
    }
    std::string title;
    if (CardOf(card, _type, title))
        if (qm::Text* text = _txtExplanation.Get()) text->text = title;
}
