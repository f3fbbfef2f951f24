/*
 * Keeps named floats in a plain vector searched from the front, and the alpha calculation reads
 * its fade through that same search. SetFloat overwrites a match before it would append, so it
 * adds no duplicate names.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "engine/scene/FieldVisitor.h"

namespace qm {

void MaterialFloat::visit(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("value", value);
}

void Material::visit(FieldVisitor& v) {
    v.Field("color", color);
    v.Field("fadeProperty", fadeProperty);
    v.Field("unlit", unlit);
    v.List("floats", floats);
}

void Material::SetFloat(std::string_view name, float value) {
    for (MaterialFloat& f : floats)
        if (f.name == name) {
            f.value = value;
            return;
        }
    floats.push_back({std::string(name), value});
}

float Material::GetFloat(std::string_view name) const {
    for (const MaterialFloat& f : floats)
        if (f.name == name) return f.value;
    return 0.f;
}

bool Material::HasProperty(std::string_view name) const {
    return std::any_of(floats.begin(), floats.end(), [&](const MaterialFloat& f) { return f.name == name; });
}

float Material::DrawAlpha() const {
    // An unset fade float reads as 0 and leaves the colour's alpha alone. With alpha 0.8 and a
    // fade of 0.25 the result is 0.8 × 0.75 = 0.6.
    const float fade = fadeProperty.empty() ? 0.f : std::clamp(GetFloat(fadeProperty), 0.f, 1.f);
    return std::clamp(color.a, 0.f, 1.f) * (1.f - fade);
}

}  // namespace qm
