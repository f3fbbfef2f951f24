/*
 * Looks up the icon's labels and bubble by child path, joins the TalentGroup on the parent, and
 * writes the level the group hands it.
 */
#include "lobby/TalentSelect.h"

#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "lobby/TalentGroup.h"

QM_REGISTER_COMPONENT(TalentSelect);

void TalentSelect::OnCreate() {
    qm::GameObject* parent = gameObject().parent();
    talentGroup.Reset(parent ? parent->GetComponent<TalentGroup>() : nullptr);
    discription.Reset(gameObject().Find("Bubble"));
    qm::GameObject* main = gameObject().Find("TXT_Level");
    talentMainLevel.Reset(main ? main->GetComponent<qm::Text>() : nullptr);
    qm::GameObject* inner = gameObject().Find("Bubble/Level/TXT");
    talentLevel.Reset(inner ? inner->GetComponent<qm::Text>() : nullptr);
    // Comes last because Subscribe may call SetLevel at once, and that writes to the labels found
    // above.
    if (talentGroup) talentGroup->Subscribe(this);
}

void TalentSelect::SetLevel(int level) {
    const std::string label = "Lv. " + std::to_string(level);
    if (talentMainLevel) talentMainLevel->text = label;
    if (talentLevel) talentLevel->text = label;
}
