#pragma once
// A shared texture, known by name. The engine keeps no texture objects in the logic's reach
// (the window owns them and looks them up by name), so the asset is that name.
#include <string>

#include "engine/scene/FieldVisitor.h"

struct Texture {
    std::string name;

    void visit(qm::FieldVisitor& v) { v.Field("name", name); }
};
