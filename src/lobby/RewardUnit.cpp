/*
 * Joins its group at creation and gathers the images below it, inactive ones included, so that
 * ShowHero can later switch on a portrait that started hidden.
 */
#include "lobby/RewardUnit.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lobby/RewardGroup.h"

QM_REGISTER_COMPONENT(RewardUnit);

void RewardUnit::visit(qm::FieldVisitor& v) { v.Ref("rewardGroup", rewardGroup); }

void RewardUnit::OnCreate() {
    if (rewardGroup) rewardGroup->Subscribe(this);
    std::vector<qm::Image*> images;
    gameObject().GetComponentsInChildren(images, true);
    listCharacter.clear();
    for (qm::Image* image : images) listCharacter.emplace_back(image);
}

qm::Text* RewardUnit::AmountText() const { return gameObject().GetComponentInChildren<qm::Text>(true); }

void RewardUnit::ShowHero(const std::string& heroColumn) {
    for (const auto& image : listCharacter) {
        // A prefix test: an image whose name does not start with "character_" keeps its state, so
        // only portraits are switched.
        if (!image || image->gameObject().name.rfind("character_", 0) != 0) continue;
        image->gameObject().SetActive(image->gameObject().name == heroColumn);
    }
}
