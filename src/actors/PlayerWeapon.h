#pragma once
// Shows a hero's main weapon models in the main role and its sub weapon model in the sub role.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace qm {
class GameObject;
}

class PlayerWeapon : public qm::Component {
public:
    std::vector<qm::Handle<qm::GameObject>> _weapon;  // main weapon models
    qm::Handle<qm::GameObject> _subWeapon;             // the model shown in the sub role

    void visit(qm::FieldVisitor& v) override;
    void UpdateWeapon(bool isOn);
};
