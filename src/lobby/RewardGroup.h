#pragma once
// The reward layout of one chest ("Chest_1_Reward", "Chest_2_Reward"): its reward lines in
// subscription order.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class RewardUnit;

class RewardGroup : public qm::Component {
public:
    std::vector<qm::Handle<RewardUnit>> rewards;

    void Subscribe(RewardUnit* reward);
    // Hides every line.
    void Init();
    void OnStart() override;
};
