#pragma once
#include "engine/scene/FieldVisitor.h"

namespace qm {

// Where text sits in its rect (UI text) or about its position (3D text).
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

inline void VisitTextAnchor(FieldVisitor& v, const char* name, TextAnchor& anchor) {
    v.Enum(name, anchor,
           {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
            "LowerCenter", "LowerRight"});
}

}  // namespace qm
