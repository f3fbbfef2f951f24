#pragma once
// One talent icon; its object is named by its talent column ("tal_hp" .. "tal_finish").
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class TalentGroup;
namespace qm {
class GameObject;
class Text;
}  // namespace qm

class TalentSelect : public qm::Component {
public:
    qm::Handle<TalentGroup> talentGroup;   // on the parent
    qm::Handle<qm::GameObject> discription;  // "Bubble"
    qm::Handle<qm::Text> talentMainLevel;  // "TXT_Level"
    qm::Handle<qm::Text> talentLevel;      // "Bubble/Level/TXT"

    void OnCreate() override;
    // Both labels read "Lv. " + level.
    void SetLevel(int level);
};
