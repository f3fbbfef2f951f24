#pragma once
// A shared image, known by name. UI images and sprite renderers name their picture by a string
// that the window maps to what it draws, so the logic's image asset is that name; SpritePool
// serves it to code that picks pictures at run time.
#include <string>

#include "engine/scene/FieldVisitor.h"

struct Sprite {
    std::string name;

    void visit(qm::FieldVisitor& v) { v.Field("name", name); }
};
