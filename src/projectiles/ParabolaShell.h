#pragma once
// A lobbed shell: flies the lobbed shot's arc but touches nobody. It ends at the end of its
// arc, on a collider tagged "Wall" or "Obstacle", or by the clock, spawning its hit effect
// (whatever hurts is on that effect).
#include "projectiles/ParabolaBullet.h"

class ParabolaShell : public ParabolaBullet {
public:
    void OnTriggerEnter(qm::Collider& other) override;
};
