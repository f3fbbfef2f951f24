#pragma once
// A monster with shooting fields that nothing reads yet: it behaves as a plain EnemyActor.
#include <string>

#include "engine/scene/Handle.h"
#include "units/EnemyActor.h"

class RangeActor : public EnemyActor {
public:
    std::string _projectileName;
    float _prjSpeed = 0.f;
    float _splashRange = 0.f;
    qm::Handle<qm::GameObject> _muzzle;

    void visit(qm::FieldVisitor& v) override;
};
