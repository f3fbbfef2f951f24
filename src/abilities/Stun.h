#pragma once
// A stun: no movement (the follower stopped where there is one) and state CC for its time. No request makes one today (the factory has no
// entry for Stun); a Stun started directly behaves like this.
#include "abilities/StateEffect.h"

class Stun : public StateEffect {
public:
    float _currentValue = 0.f;  // the saved move speed

    void BeginEffect() override;
    void ProcessEffect() override {}
    void FinishEffect() override;
};
