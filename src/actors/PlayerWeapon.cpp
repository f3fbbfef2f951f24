/*
 * Swaps a hero's models by role: UpdateWeapon(true) shows the main weapons and hides the sub
 * weapon, false does the reverse, and empty handles are skipped.
 */
#include "actors/PlayerWeapon.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"

QM_REGISTER_COMPONENT(PlayerWeapon);

void PlayerWeapon::visit(qm::FieldVisitor& v) {
    v.List("_weapon", _weapon);
    v.Ref("_subWeapon", _subWeapon);
}

void PlayerWeapon::UpdateWeapon(bool isOn) {
    for (const qm::Handle<qm::GameObject>& model : _weapon)
        if (model) model->SetActive(isOn);
    if (_subWeapon) _subWeapon->SetActive(!isOn);
}
