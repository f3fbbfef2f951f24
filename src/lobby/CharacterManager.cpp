/*
 * Connects the hero cards, the info panel and the lobby's main view to the save database, and
 * turns saved levels and talents into battle records. OnStart builds the records and then fills
 * the views; a click stores the card in selectCharacter, which choosing and levelling up act on.
 * Both write through SaveAction and then refresh the views. Two numberings meet here: the save's
 * rows run in column order, character_1 onwards, while spec rows and battle records use the hero
 * index from IndexCharacter.
 */
#include "lobby/CharacterManager.h"

#include <algorithm>
#include <cstdlib>

#include "data/DBManager.h"
#include "data/HeroSpec.h"
#include "data/SaveQuery.h"
#include "data/SaveSchema.h"
#include "data/SpecManager.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/SceneAction.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "lobby/CharacterSelect.h"
#include "lobby/LobbyNotice.h"
#include "lobby/SaveAction.h"
#include "lobby/ShopManager.h"

QM_REGISTER_COMPONENT(CharacterManager);
QM_REGISTER_SCENE_ACTION(CharacterManager, DoSelect);
QM_REGISTER_SCENE_ACTION(CharacterManager, ViewSideCharacter);
QM_REGISTER_SCENE_ACTION(CharacterManager, Init);
QM_REGISTER_SCENE_ACTION(CharacterManager, ClickCharacter);
QM_REGISTER_SCENE_ACTION(CharacterManager, DoUpgrade);

namespace {

// Each talent level adds 5 % of the base, then every hero level 10 % of that, level 1 included.
// Single precision with whole-number products, truncated toward zero, as the balance was tuned.
int Raised(int base, int talent, int level) {
    // Base 100, talent 3 and level 2 give 100 + 15 = 115, then 115 + 23 = 138. Each step truncates
    // on its own, so folding them into one product can change the result.
    const int a = static_cast<int>(static_cast<float>(base * talent) * 0.05f + static_cast<float>(base));
    return a + static_cast<int>(static_cast<float>(a * level) * 0.1f);
}

void Show(const qm::Handle<qm::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void Say(const qm::Handle<qm::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

// Shows only the child named `name` among the hero-column children of `parent`.
void ShowOnly(const qm::Handle<qm::GameObject>& parent, const std::string& name) {
    if (!parent) return;
    // All six are hidden first, so a name that matches no child leaves none of them shown.
    for (int j = 1; j <= 6; ++j)
        if (qm::GameObject* child = parent->Find("character_" + std::to_string(j))) child->SetActive(false);
    if (qm::GameObject* child = parent->Find(name)) child->SetActive(true);
}

// A save that can be read: the screen is left as it is otherwise (LobbyNotice says why).
DBManager* ReadableSave() {
    DBManager* db = DBManager::main.Get();
    return db && db->SaveProblem().empty() ? db : nullptr;
}

// Gives the 1-based position in the save row, not the hero index: "character_3" gives 3 here but 1
// from IndexCharacter. Another prefix, or no digits after it, gives 0.
int Column(const std::string& heroColumn) {
    return heroColumn.rfind("character_", 0) == 0 ? std::atoi(heroColumn.c_str() + 10) : 0;
}

}  // namespace

// The card list, the selected card and the cached rows are not visited; Subscribe, Init,
// ClickCharacter and UpdateCharacterInfo fill them at run time.
void CharacterManager::visit(qm::FieldVisitor& v) {
    v.Field("addCriteriaPiece", addCriteriaPiece);
    v.Field("numOfCharacter", numOfCharacter);
    v.Ref("btnSelect", btnSelect);
    v.Ref("btnSelected", btnSelected);
    v.Ref("btnLevelUp", btnLevelUp);
    v.Ref("btnNotLevelUp", btnNotLevelUp);
    v.Ref("goldLevelUp", goldLevelUp);
    v.Ref("infoUnCharge", infoUnCharge);
    v.Ref("infoFullCharge", infoFullCharge);
    v.Ref("infoSlider", infoSlider);
    v.Ref("infoText", infoText);
    v.Ref("infoFullText", infoFullText);
    v.Ref("infoLevel", infoLevel);
    v.Ref("infoAttack", infoAttack);
    v.Ref("infoHp", infoHp);
    v.Ref("infoAttackUp", infoAttackUp);
    v.Ref("infoHpUp", infoHpUp);
    v.Ref("infoCharacterName", infoCharacterName);
    v.Ref("infoSkillGroupTr", infoSkillGroupTr);
    v.Ref("infoCharacterModelTr", infoCharacterModelTr);
    v.Ref("mapCharacterModelTr", mapCharacterModelTr);
    v.Ref("mapCharacterLevel", mapCharacterLevel);
    v.Ref("mapCharacterName", mapCharacterName);
}

// Init looks for the chosen hero among the cards subscribed so far, so a card that subscribes
// after this point is missing from the first view.
void CharacterManager::OnStart() {
    main.Reset(this);
    DoSelect();
    ViewSideCharacter();
    // Left to us: the info panel opens on the chosen hero, without waiting for a press.
    Init();
}

void CharacterManager::Subscribe(CharacterSelect* caracter) { haveCharacters.emplace_back(caracter); }

void CharacterManager::DoSelect() {
    DBManager* db = ReadableSave();
    if (!db) return;
    // Runs before the check for a selected card, so the records are built at lobby start even when
    // no card is selected yet.
    BuildCharacterRecords();
    if (!selectCharacter) return;
    const std::string column = selectCharacter->gameObject().name;
    if (db->DataBaseIntRead(SaveQuery::Select("character", column)) <= 0) {
        const HeroSpec* spec = SpecManager::GetHeroSpec(IndexCharacter(column));
        LobbyNotice::Show((spec ? spec->Name : column) + " is locked: open chests to unlock it.");
        return;
    }
    if (!SaveAction::Run("Choosing a hero", [&](DBManager& save) {
            save.DataBaseQuery(SaveQuery::Set("character_select", "current_character", column));
        }))
        return;
    // Reached only when the save action reported success, so the static choice that the battle
    // reads stays in step with the stored one.
    currentCharacter = IndexCharacter(column);
    Show(btnSelect, false);
    Show(btnSelected, true);
    // Left to us: the lobby's main view follows the choice at once.
    ViewSideCharacter();
}

void CharacterManager::ViewSideCharacter() {
    DBManager* db = ReadableSave();
    if (!db) return;
    const std::string chosen = db->DataBaseStringRead(SaveQuery::SelectAll("character_select"));
    ShowOnly(mapCharacterModelTr, chosen);
    const HeroSpec* spec = SpecManager::GetHeroSpec(IndexCharacter(chosen));
    // Guards the query, which uses the name as a column. Without a hero column the level text
    // keeps its old value.
    if (SaveSchema::IsHeroColumn(chosen))
        Say(mapCharacterLevel, "Lv. " + std::to_string(db->DataBaseIntRead(SaveQuery::Select("character", chosen))));
    Say(mapCharacterName, spec ? spec->Name : "");
}

void CharacterManager::Init() {
    UpdateCharacterInfo();
    DBManager* db = ReadableSave();
    if (!db) return;
    const std::string chosen = db->DataBaseStringRead(SaveQuery::SelectAll("character_select"));
    for (const auto& card : haveCharacters)
        if (card && card->gameObject().name == chosen) selectCharacter = card;
    if (selectCharacter) ViewCharacter(selectCharacter.Get());
}

void CharacterManager::UpdateCharacterInfo() {
    DBManager* db = ReadableSave();
    if (!db) return;
    dbCharacters = db->DataBaseReadList(SaveQuery::SelectAll("character"));
    dbCharactersPieces = db->DataBaseReadList(SaveQuery::SelectAll("character_piece"));
    const int cards = std::min<int>(numOfCharacter, static_cast<int>(haveCharacters.size()));
    for (int c = 0; c < cards; ++c) {
        CharacterSelect* card = haveCharacters[c].Get();
        // Cards may subscribe in any order, so the number in the name picks the row entry:
        // "character_3" reads element 2. A name without a column number gives 0 and is skipped.
        const int j = card ? Column(card->gameObject().name) : 0;
        if (j < 1 || j > static_cast<int>(std::min(dbCharacters.size(), dbCharactersPieces.size()))) continue;
        const int level = dbCharacters[j - 1];
        const int pieces = dbCharactersPieces[j - 1];
        if (level < 1) {
            Show(card->useObj, false);
            Show(card->notuseObj, true);
            continue;
        }
        const int need = addCriteriaPiece * level;
        Show(card->useObj, true);
        Show(card->notuseObj, false);
        const std::string count = std::to_string(pieces) + " / " + std::to_string(need);
        Say(card->sliderTxt, count);
        Say(card->fullSliderTxt, count);
        // With 5 pieces per level, a level 3 hero needs 15: having 12 gives 0.8 and the uncharged
        // look, while 20 gives 1.33, which the slider caps at 1 although the text still says 20 /
        // 15. Locked heroes have already been skipped, so a level of 0 cannot make the divisor
        // zero.
        const float fill = static_cast<float>(pieces) / static_cast<float>(need);
        if (card->slider) card->slider->value = fill < 1.f ? fill : 1.f;
        Show(card->unCharge, fill < 1.f);
        Show(card->fullCharge, fill >= 1.f);
    }
}

void CharacterManager::ClickCharacter() {
    qm::GameObject* pressed = qm::World::Current().GetSystem<qm::UiSystem>().SelectedObject();
    CharacterSelect* card = nullptr;
    // The pressed object may sit inside a card, so the search climbs through the parents until one
    // holds a CharacterSelect. With nothing selected the loop does not run and the earlier
    // selection stays.
    for (qm::GameObject* o = pressed; o && !card; o = o->parent()) card = o->GetComponent<CharacterSelect>();
    if (!card) return;
    selectCharacter.Reset(card);
    ViewCharacter(card);
}

void CharacterManager::ViewCharacter(CharacterSelect* card) {
    DBManager* db = ReadableSave();
    if (!card || !db) return;
    const std::string column = card->gameObject().name;
    if (!SaveSchema::IsHeroColumn(column)) return;
    const int level = db->DataBaseIntRead(SaveQuery::Select("character", column));
    const int pieces = db->DataBaseIntRead(SaveQuery::Select("character_piece", column));
    const std::string chosen = db->DataBaseStringRead(SaveQuery::SelectAll("character_select"));
    // Cleared first so that a locked hero leaves 0, which DoUpgrade refuses, instead of the price
    // of the hero shown before.
    shownPrice_ = 0;
    if (level <= 0) {
        Show(btnSelect, false);
        Show(btnSelected, false);
        Show(btnLevelUp, false);
        Show(btnNotLevelUp, false);
    } else {
        Show(btnSelect, column != chosen);
        Show(btnSelected, column == chosen);
        const bool short_ = pieces < level * addCriteriaPiece;
        Show(btnLevelUp, !short_);
        Show(btnNotLevelUp, short_);
        shownPrice_ = CharacterLevelPriceFluctuations(level);
        Say(goldLevelUp, std::to_string(shownPrice_));
    }
    ViewPlayerCharacterInfo(card, level, pieces);
}

void CharacterManager::ViewPlayerCharacterInfo(CharacterSelect* card, int level, int pieces) {
    // A locked hero takes the two-argument overload: its piece target would be 0, and the fill
    // would divide by it.
    if (level > 0) InfoSpecUpdate(card, level, pieces, level * addCriteriaPiece);
    else InfoSpecUpdate(card, level);
    ShowOnly(infoSkillGroupTr, card->gameObject().name);
    ShowOnly(infoCharacterModelTr, card->gameObject().name);
}

void CharacterManager::InfoSpecUpdate(CharacterSelect* card, int level, int pieces, int maxPiece) {
    const HeroSpec* spec = SpecManager::GetHeroSpec(IndexCharacter(card->gameObject().name));
    if (!spec) return;
    const std::string count = std::to_string(pieces) + " / " + std::to_string(maxPiece);
    Say(infoText, count);
    Say(infoFullText, count);
    // Level 1 shows the plain spec values and each further level adds one step: Atk 50 with AtkUp
    // 5 gives 65 at level 4. These sums feed the panel; battle records come from MakeRecord, which
    // works with percentages and talents.
    currentATK = spec->Atk + spec->AtkUp * (level - 1);
    currentHP = spec->HP + spec->HPUp * (level - 1);
    Say(infoAttack, std::to_string(currentATK));
    Say(infoHp, std::to_string(currentHP));
    Say(infoLevel, "Lv." + std::to_string(level));
    Say(infoCharacterName, spec->Name);
    const float fill = static_cast<float>(pieces) / static_cast<float>(maxPiece);
    Say(infoAttackUp, fill < 1.f ? "" : "+" + std::to_string(spec->AtkUp));
    Say(infoHpUp, fill < 1.f ? "" : "+" + std::to_string(spec->HPUp));
    if (infoSlider) infoSlider->value = fill < 1.f ? fill : 1.f;
    Show(infoUnCharge, fill < 1.f);
    Show(infoFullCharge, fill >= 1.f);
}

void CharacterManager::InfoSpecUpdate(CharacterSelect* card, int level) {
    (void)level;  // always 0 here: a locked hero
    const HeroSpec* spec = SpecManager::GetHeroSpec(IndexCharacter(card->gameObject().name));
    if (!spec) return;
    // The same formula as for an unlocked hero, taken at level 0: Atk 50 with AtkUp 5 shows 45.
    currentATK = spec->Atk - spec->AtkUp;
    currentHP = spec->HP - spec->HPUp;
    Say(infoAttack, std::to_string(currentATK));
    Say(infoHp, std::to_string(currentHP));
    Say(infoCharacterName, spec->Name);
    Say(infoAttackUp, "");
    Say(infoHpUp, "");
    Say(infoLevel, "");
    if (infoSlider) infoSlider->value = 0.f;
    Show(infoUnCharge, true);
    Show(infoFullCharge, false);
}

void CharacterManager::DoUpgrade() {
    DBManager* db = ReadableSave();
    if (!selectCharacter || !db) return;
    const std::string column = selectCharacter->gameObject().name;
    const int price = shownPrice_;
    const int level = db->DataBaseIntRead(SaveQuery::Select("character", column));
    // The button is shown only when the pieces are there; the checks hold even if it was not.
    if (level <= 0 || price <= 0) {
        LobbyNotice::Show("This hero is locked: it cannot level up yet.");
        return;
    }
    const int need = addCriteriaPiece * level;
    if (db->DataBaseIntRead(SaveQuery::Select("character_piece", column)) < need) {
        LobbyNotice::Show("Not enough pieces: the next level needs " + std::to_string(need) + ".");
        return;
    }
    if (db->DataBaseIntRead(SaveQuery::Select("currency", "currency_gold")) - price < 0) {
        LobbyNotice::Show("Not enough gold: the next level costs " + std::to_string(price) + " gold.");
        return;
    }
    // One action holds all three changes, and a reported failure skips the refresh below. `need`
    // and `price` belong to the level before the rise, so they are worked out ahead of it.
    if (!SaveAction::Run("Level-up", [&](DBManager& save) {
            save.DataBaseIntReadUpdate("character_piece", column, -need);
            save.DataBaseIntReadUpdate("character", column, 1);
            save.DataBaseIntReadUpdate("currency", "currency_gold", -price);
        }))
        return;
    if (ShopManager* shop = ShopManager::main.Get()) shop->TxtUpdateView(shop->txtGold.Get(), "currency", "currency_gold");
    UpdateCharacterInfo();
    // Redrawing the panel also renews shownPrice_, so the next press pays the price of the new
    // level.
    ViewCharacter(selectCharacter.Get());
    ViewSideCharacter();
}

// The pointer leads into the static map and dangles once BuildCharacterRecords replaces the
// contents, so fetch it again after a rebuild.
const CharacterSpec* CharacterManager::GetCharacterSpec(int characterIndex) {
    const auto it = _hasCharacterDataDic.find(characterIndex);
    return it == _hasCharacterDataDic.end() ? nullptr : &it->second;
}

// The halving is integer division: level 2 costs 2000, level 3 costs 4000, level 4 costs 5000 and
// level 5 costs 7000.
int CharacterManager::CharacterLevelPriceFluctuations(int value) { return (value + (value - 1) / 2) * 1000; }

int CharacterManager::IndexCharacter(const std::string& numStringCharacter) {
    // The position in this table plus one is the hero index: character_3 is hero 1, character_1 is
    // hero 3, and the others keep their number.
    static const char* const columns[] = {"character_3", "character_2", "character_1",
                                          "character_4", "character_5", "character_6"};
    for (int index = 1; index <= 6; ++index)
        if (numStringCharacter == columns[index - 1]) return index;
    return 0;
}

CharacterSpec CharacterManager::MakeRecord(int hp, int atk, int atkSpd, int level, const int (&t)[7]) {
    CharacterSpec record;
    record.Level = level;
    record.Hp = Raised(hp, t[0], level);
    record.Atk = Raised(atk, t[1], level);
    // Speed gains 0.02 per talent level and stops at 6: a base of 1 with 10 levels gives 1.2.
    record.ASPD = std::min(static_cast<float>(atkSpd) + 0.02f * static_cast<float>(t[2]), 6.f);
    record.Gold = 1.f + 0.05f * static_cast<float>(t[3]);
    record.Key = 1.f + 0.002f * static_cast<float>(t[4]);
    // This and the next value shrink with talent and stop at a floor: Evasion goes from 2 to 1 in
    // 10 levels, Skill from 10 to 5 in 50.
    record.Evasion = std::max(2.f - 0.1f * static_cast<float>(t[5]), 1.f);
    record.Skill = std::max(10.f - 0.1f * static_cast<float>(t[6]), 5.f);
    return record;
}

void CharacterManager::BuildCharacterRecords() {
    DBManager* db = DBManager::main.Get();
    if (!db) {
        qm::Log::Error("CharacterManager: no save database, hero records not built");
        return;
    }
    const std::vector<int32_t> levels = db->DataBaseReadList(SaveQuery::SelectAll("character"));
    const std::vector<int32_t> talentRow = db->DataBaseReadList(SaveQuery::SelectAll("talent"));
    // MakeRecord takes exactly seven talents and the copy below reads seven. Stopping here, before
    // the map is cleared, keeps the earlier records.
    if (talentRow.size() < 7) {
        qm::Log::Error("CharacterManager: the talent row holds " + std::to_string(talentRow.size()) +
                       " values, 7 are read; hero records not built");
        return;
    }
    int talents[7];
    std::copy_n(talentRow.begin(), 7, talents);

    _hasCharacterDataDic = {};
    for (int i = 1; i <= static_cast<int>(levels.size()); ++i) {
        const HeroSpec* spec = SpecManager::GetHeroSpec(i);
        if (!spec) {
            qm::Log::Error("CharacterManager: hero index " + std::to_string(i) +
                           " has no row in LocalSpec/HeroSpec; hero records end there");
            return;
        }
        // The swap of hero columns 1 and 3 is its own inverse, so hero i's level sits in the
        // column whose hero index is i.
        const int column = i <= 6 ? IndexCharacter("character_" + std::to_string(i)) : i;
        // Hero 1 maps to column 3, so levels[2] holds its level. Heroes at level 0 get a record
        // too, so an entry in the map does not mean that the hero is unlocked.
        _hasCharacterDataDic[i] = MakeRecord(spec->HP, spec->Atk, spec->AtkSpd, levels[column - 1], talents);
    }
    // A stored name that is not a hero column gives 0 here, the same value as before a lobby has
    // run.
    currentCharacter = IndexCharacter(db->DataBaseStringRead(SaveQuery::SelectAll("character_select")));
}
