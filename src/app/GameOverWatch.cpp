/*
 * Puts its own handler in front of the actor manager's game-over handler and passes the call on to
 * the displaced one.
 */
#include "app/GameOverWatch.h"

#include "battle/ActorManager.h"

void GameOverWatch::Watch() {
    ActorManager* manager = ActorManager::Instance();
    if (!manager || over) return;
    const auto mine = qm::Delegate<void()>::Bind(this, &GameOverWatch::OnGameOver);
    // Without this check the second call would store our own handler in `hud_`, and OnGameOver
    // would call itself without end.
    if (manager->OnGameOverHandler == mine) return;
    hud_ = manager->OnGameOverHandler;
    manager->OnGameOverHandler = mine;
}

void GameOverWatch::OnGameOver() {
    over = true;
    hud_.Invoke();
}
