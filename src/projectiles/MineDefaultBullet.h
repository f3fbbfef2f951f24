#pragma once
// A placed mine: no motion; bursts like MineBullet when its clock runs out or an enemy touches it.
#include "projectiles/DefaultBullet.h"

class MineDefaultBullet : public DefaultBullet {
public:
    bool _isBlackHole = false;  // not used

    void visit(qm::FieldVisitor& v) override;
    void OnFinish() override;
};
