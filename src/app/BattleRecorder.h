#pragma once
// Watches a battle for the simulator: counts monster deaths by standing between each monster
// and the actor manager's death handler (which it then calls unchanged), and takes the game-over
// callback in place of the HUD, so nothing is paid into the save. It plays the one choice nobody
// else would: when the level-up cards are shown (the game stands still until a pick) it picks
// the first card, so the battle goes on (unless a pilot plays the cards). It also keeps the
// damage tally: the HP every monster hit takes, by the hero kind (spec name) that struck.
#include <map>
#include <string>

#include "engine/scene/Component.h"

class Actor;

class BattleRecorder : public qm::Component {
public:
    int kills = 0;
    bool gameOver = false;

    int picks = 0;  // level-up cards picked
    bool pickCards = true;  // off when a pilot or a replay's recorded input makes the picks
    std::map<std::string, double> damage;

    // Once per frame, after the world's step: binds the callbacks of monsters spawned since and
    // picks the first level-up card if the cards are shown.
    void Watch();

private:
    void PickFirstCard();
    void OnMonsterDie(Actor* monster);
    void OnMonsterHit(Actor* attacker, float damage);
    void OnGameOver();
};
