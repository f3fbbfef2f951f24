#pragma once
// The trigger zones' freeze (type IceWave): move and animation speed to 0 for its time, and a
// monster's body tinted blue; finishing restores the saved move speed, animation speed 1 and
// white. It saves and restores like Slow, so it is one.
#include "abilities/Slow.h"

class IceWave : public Slow {
public:
    void BeginEffect() override;
    void FinishEffect() override;
};
