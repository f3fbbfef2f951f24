/*
 * Subscribes the card to its manager at creation, then finds its parts by walking down from the
 * card's own object. A lookup below "Use" runs only if the one above it succeeded, so a missing
 * child leaves the handles under it null instead of stopping the creation.
 */
#include "lobby/CharacterSelect.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "lobby/CharacterManager.h"

QM_REGISTER_COMPONENT(CharacterSelect);

void CharacterSelect::visit(qm::FieldVisitor& v) { v.Ref("characterManager", characterManager); }

void CharacterSelect::OnCreate() {
    if (characterManager) characterManager->Subscribe(this);
    useObj.Reset(gameObject().Find("Use"));
    notuseObj.Reset(gameObject().Find("Not"));
    slider.Reset(useObj ? useObj->GetComponentInChildren<qm::Slider>(true) : nullptr);
    qm::GameObject* bar = slider ? &slider->gameObject() : nullptr;
    unCharge.Reset(bar ? bar->Find("UnCharge") : nullptr);
    fullCharge.Reset(bar ? bar->Find("Full_Charge") : nullptr);
    sliderTxt.Reset(unCharge ? unCharge->GetComponentInChildren<qm::Text>(true) : nullptr);
    fullSliderTxt.Reset(fullCharge ? fullCharge->GetComponentInChildren<qm::Text>(true) : nullptr);
}
