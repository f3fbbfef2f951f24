#pragma once
// How a renderer looks: a colour and named float properties the logic sets ("_Fade" on a ghost).
// fadeProperty names the float that fades the drawing out (alpha × (1 − value)), so a content
// designer picks the name the logic's trail steps. A material is a record inside its renderer.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace qm {

class FieldVisitor;

struct MaterialFloat {
    std::string name;
    float value = 0.f;
    void visit(FieldVisitor& v);
};

class Material {
public:
    Color color{1, 1, 1, 1};
    std::string fadeProperty;
    bool unlit = false;
    std::vector<MaterialFloat> floats;

    void visit(FieldVisitor& v);

    void SetColor(const Color& c) { color = c; }
    const Color& GetColor() const { return color; }
    // Setting a property that exists does not allocate.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;  // 0 when unset
    bool HasProperty(std::string_view name) const;
    // The alpha the window draws with: colour alpha, faded by fadeProperty (clamped to 0..1).
    float DrawAlpha() const;
};

}  // namespace qm
