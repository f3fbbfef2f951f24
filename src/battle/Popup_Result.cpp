/*
 * Turns the director's wave counter into the battle's reward, shows it and pays it. Init rewrites
 * the texts first and only then checks whether a payment was already tried, so a repeated call
 * refreshes the display without paying. The text and the payment both come from the same scaled
 * base gold. Pay stores the three amounts together and leaves its outcome in _isPaid.
 */
#include "battle/Popup_Result.h"

#include <cstdio>

#include "battle/InGameManager.h"
#include "data/CharacterSpec.h"
#include "data/DBManager.h"
#include "data/SaveDatabaseError.h"
#include "data/SaveTransaction.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "lobby/CharacterManager.h"

QM_REGISTER_COMPONENT(Popup_Result);

void Popup_Result::visit(qm::FieldVisitor& v) {
    v.List("_goReward", _goReward);
    v.Ref("_txtWave", _txtWave);
    v.Ref("_gold", _gold);
    v.Ref("_key", _key);
    v.Ref("_jewel", _jewel);
    v.Ref("_txtError", _txtError);
}

int Popup_Result::GetGold(int wave) {
    // Every tenth wave pays its bonus instead of the per-wave amount. Waves 1 to 9 give 900 and
    // wave 10 gives 1000, so GetGold(10) is 1900; waves 11 to 19 pay 200 each and wave 20 pays
    // 2000, so GetGold(20) is 5700. A count of zero or less gives 0.
    int perWave = 100, bonus = 0, total = 0;
    for (int c = 1; c <= wave; ++c) {
        if (c % 10 != 0) {
            total += perWave;
            continue;
        }
        perWave += 100;
        total += bonus + 1000;
        bonus += 1000;
    }
    return total;
}

float Popup_Result::ScaledGold(int wave, float multiplier) { return multiplier * static_cast<float>(GetGold(wave)); }

std::string Popup_Result::GoldText(float gold) {
    char text[32];
    // From 10,000,000 on this format switches to an exponent, as in 1e+07; only the text is
    // affected.
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(gold));
    return text;
}

void Popup_Result::Init(int wave) {
    _wave = wave - 1;
    if (qm::Text* t = _txtWave.Get()) t->text = "FINAL WAVE : <color=#ff0000>" + std::to_string(_wave) + "</color>";
    const CharacterSpec* first = CharacterManager::GetCharacterSpec(1);
    // Without the lobby's record of hero 1 the gold is paid unscaled.
    if (!first) qm::Log::Warning("no lobby record of hero 1; gold is paid without its multiplier");
    const float multiplier = first ? first->Gold : 1.f;
    const float g = ScaledGold(_wave, multiplier);
    if (qm::Text* t = _gold.Get()) t->text = GoldText(g);
    const InGameManager* director = InGameManager::Instance();
    // Without a director both counts are 0, so the key and jewel lines are hidden while the gold
    // is still paid.
    const int keys = director ? director->_keyCount : 0;
    const int jewels = director ? director->_jewelCount : 0;
    if (keys != 0) {
        if (qm::Text* t = _key.Get()) t->text = std::to_string(keys);
    } else if (!_goReward.empty()) {
        if (qm::GameObject* line = _goReward[0].Get()) line->SetActive(false);
    }
    if (jewels != 0) {
        if (qm::Text* t = _jewel.Get()) t->text = std::to_string(jewels);
    } else if (_goReward.size() > 2) {
        if (qm::GameObject* line = _goReward[2].Get()) line->SetActive(false);
    }
    // Once per popup, whatever came of it: a second game over or a second opening pays nothing.
    if (_isPayTried) return;
    _isPayTried = true;
    // Init(2) with a multiplier of 1.125 shows 112.5 and pays 112.
    Pay(PaidGold(_wave, multiplier), keys, jewels);
}

void Popup_Result::Pay(int gold, int keys, int jewels) {
    std::string problem;
    if (DBManager* db = DBManager::main.Get()) {
        try {
            // All three or none: an error halfway (or the game killed meanwhile) leaves the
            // save as it was rather than paying the gold without the keys.
            SaveTransaction payment(*db);
            db->DataBaseIntReadUpdate("currency", "currency_gold", gold);
            db->DataBaseIntReadUpdate("currency", "currency_key", keys);
            db->DataBaseIntReadUpdate("currency", "currency_jewel", jewels);
            // _isPaid is set only after Commit returns, so a SaveDatabaseError from the commit
            // itself also counts as unpaid.
            payment.Commit();
            _isPaid = true;
        } catch (const SaveDatabaseError& e) {
            problem = e.what();
        }
    } else {
        problem = "no save database";
    }
    if (_isPaid) return;
    qm::Log::Error("the battle's rewards were not saved (nothing was paid): " + problem);
    if (qm::Text* t = _txtError.Get()) t->text = kSaveFailedText;
}
