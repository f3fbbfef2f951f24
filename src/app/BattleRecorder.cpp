/*
 * Puts the recorder's handlers on the battle's callbacks and tallies what comes through them.
 * Watch has to run after each step, because a newly spawned monster carries the manager's handler
 * until it is swapped here.
 */
#include "app/BattleRecorder.h"

#include "actors/Actor.h"
#include "abilities/SelectCell.h"
#include "battle/ActorManager.h"
#include "battle/MNUi.h"
#include "data/SpecManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "units/EnemyActor.h"

void BattleRecorder::Watch() {
    ActorManager* manager = ActorManager::Instance();
    if (!manager) return;
    manager->OnGameOverHandler.Set(this, &BattleRecorder::OnGameOver);
    const auto managerHandler = qm::Delegate<void(Actor*)>::Bind(manager, &ActorManager::OnDieEventHandler);
    // Only a callback that is still the manager's is replaced, so monsters already taken over, or
    // bound to something else, are left alone.
    for (const qm::Handle<Actor>& h : manager->_monster)
        if (Actor* monster = h.Get(); monster && monster->DieEventHandler == managerHandler)
            monster->DieEventHandler.Set(this, &BattleRecorder::OnMonsterDie);
    EnemyActor::DamageEventHandler.Set(this, &BattleRecorder::OnMonsterHit);
    if (pickCards) PickFirstCard();
}

void BattleRecorder::OnMonsterHit(Actor* attacker, float taken) {
    if (!attacker || attacker->_allianceType != AllianceType::Player) return;
    // Keyed by the spec's name, so heroes of one kind share a total.
    if (const HeroSpec* row = SpecManager::GetHeroSpec(attacker->_idx)) damage[row->Name] += taken;
}

void BattleRecorder::PickFirstCard() {
    const MNUi* hud = MNUi::Instance();
    const qm::GameObject* panel = hud ? hud->_uiSelect.Get() : nullptr;
    if (!panel || !panel->activeInHierarchy()) return;
    for (const qm::Handle<SelectCell>& cell : hud->_selectCell) {
        const SelectCell* card = cell.Get();
        qm::Button* button = card ? card->GetComponent<qm::Button>() : nullptr;
        if (!button || !card->gameObject().activeInHierarchy()) continue;
        // As a press of the card would: its listener hands the pick to the HUD, which resumes.
        button->Click();
        ++picks;
        // One card per call; a panel still open next frame gets another pick.
        return;
    }
}

void BattleRecorder::OnMonsterDie(Actor* monster) {
    ++kills;
    // The manager's handler was replaced in Watch, so without this call it would not hear of the
    // death.
    if (ActorManager* manager = ActorManager::Instance()) manager->OnDieEventHandler(monster);
}

void BattleRecorder::OnGameOver() { gameOver = true; }
