#pragma once
// Watches a battle for the simulator without changing it: counts monster deaths by standing
// between each monster and the actor manager's death handler (which it then calls unchanged),
// and takes the game-over callback in place of the HUD, so nothing is paid into the save.
#include "engine/scene/Component.h"

class Actor;

class BattleRecorder : public qm::Component {
public:
    int kills = 0;
    bool gameOver = false;

    // Once per frame, after the world's step: binds the callbacks of monsters spawned since.
    void Watch();

private:
    void OnMonsterDie(Actor* monster);
    void OnGameOver();
};
