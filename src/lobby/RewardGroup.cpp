/*
 * Collects the lines that subscribe to it and hides those still alive at start, ready to be
 * revealed one by one.
 */
#include "lobby/RewardGroup.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "lobby/RewardUnit.h"

QM_REGISTER_COMPONENT(RewardGroup);

void RewardGroup::Subscribe(RewardUnit* reward) { rewards.emplace_back(reward); }

void RewardGroup::Init() {
    for (const auto& unit : rewards)
        if (unit) unit->gameObject().SetActive(false);
}

void RewardGroup::OnStart() { Init(); }
