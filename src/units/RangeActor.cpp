/*
 * Registers the component and adds four shooting fields to those EnemyActor already shows to a
 * field visitor.
 */
#include "units/RangeActor.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"

QM_REGISTER_COMPONENT(RangeActor);

void RangeActor::visit(qm::FieldVisitor& v) {
    EnemyActor::visit(v);
    v.Field("_projectileName", _projectileName);
    v.Field("_prjSpeed", _prjSpeed);
    v.Field("_splashRange", _splashRange);
    v.Ref("_muzzle", _muzzle);
}
