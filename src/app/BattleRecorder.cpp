#include "app/BattleRecorder.h"

#include "actors/Actor.h"
#include "battle/ActorManager.h"

void BattleRecorder::Watch() {
    ActorManager* manager = ActorManager::Instance();
    if (!manager) return;
    manager->OnGameOverHandler.Set(this, &BattleRecorder::OnGameOver);
    const auto managerHandler = qm::Delegate<void(Actor*)>::Bind(manager, &ActorManager::OnDieEventHandler);
    for (const qm::Handle<Actor>& h : manager->_monster)
        if (Actor* monster = h.Get(); monster && monster->DieEventHandler == managerHandler)
            monster->DieEventHandler.Set(this, &BattleRecorder::OnMonsterDie);
}

void BattleRecorder::OnMonsterDie(Actor* monster) {
    ++kills;
    if (ActorManager* manager = ActorManager::Instance()) manager->OnDieEventHandler(monster);
}

void BattleRecorder::OnGameOver() { gameOver = true; }
