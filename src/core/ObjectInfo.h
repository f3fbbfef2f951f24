#pragma once
// One template served by an ObjectPool: the template (its name is the pool key) and how many
// copies the pool makes before the battle starts.
#include "engine/scene/FieldVisitor.h"

struct ObjectInfo {
    qm::TemplateRef _prefab;
    int _poolCount = 1;

    void visit(qm::FieldVisitor& v) {
        v.Template("_prefab", _prefab);
        v.Field("_poolCount", _poolCount);
    }
};
