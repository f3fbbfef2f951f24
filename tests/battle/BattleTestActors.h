#pragma once
// Small combatants for the manager tests: a monster with fixed record stats (Atk 10, HP 50, as a
// MonsterSpec row would give) and a counter for callbacks without arguments.
#include "actors/Actor.h"
#include "engine/scene/Component.h"

class TestMonster : public Actor {
public:
    void InitActor() override {
        _allianceType = AllianceType::Enemy;
        _maxAttackPower = 10.f;
        _hpMax = 50.f;
        Actor::InitActor();
    }
};

class CallCounter : public qm::Component {
public:
    int calls = 0;
    void Call() { ++calls; }
};
