#include "battle/MNUi.h"

#include "engine/camera/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"

QM_REGISTER_COMPONENT(MNUi);

void MNUi::visit(qm::FieldVisitor& v) {
    v.Ref("_camera", _camera);
    v.Ref("_trHpBarParent", _trHpBarParent);
    v.Ref("_shackStone", _shackStone);
}
