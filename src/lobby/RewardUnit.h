#pragma once
// One reward line of a chest layout ("Gold", "Key", "Hero_1", "Hero_2"): the images under it (in
// a hero line the portraits named by hero column) and its amount text.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class RewardGroup;
namespace qm {
class Image;
class Text;
}  // namespace qm

class RewardUnit : public qm::Component {
public:
    qm::Handle<RewardGroup> rewardGroup;
    std::vector<qm::Handle<qm::Image>> listCharacter;

    void OnCreate() override;
    void visit(qm::FieldVisitor& v) override;
    // The amount text: the first text below the unit.
    qm::Text* AmountText() const;
    // Shows only the portrait named `heroColumn` among the images.
    void ShowHero(const std::string& heroColumn);
};
