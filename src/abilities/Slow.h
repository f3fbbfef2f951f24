#pragma once
// The ice shot's slow (type Ice): 80 % of the move speed and animation speed while it runs.
// The move speed is the path follower's maximum speed when the target has one, else _moveSpeed.
// Finishing writes the saved speed back and sets the animation speed to 1 (not to what it was).
#include "abilities/StateEffect.h"

class Slow : public StateEffect {
public:
    float _currentValue = 0.f;  // the saved move speed
    float _animSpeed = 0.f;     // the saved animation speed

    void BeginEffect() override;
    void ProcessEffect() override {}
    void FinishEffect() override;

protected:
    // Saves the speeds, then scales the move speed by moveFactor and the animation speed by
    // animFactor.
    void SaveAndScale(float moveFactor, float animFactor);
    // Writes the saved move speed back and the animation speed to 1.
    void Restore();
};
