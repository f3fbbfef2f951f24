#pragma once
// Text drawn in the world at its object's transform (damage numbers). The text faces along the
// transform's forward axis; font size is in world units per line. The window finds the live ones
// through UiSystem::Texts3D().
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiComponent.h"

namespace qm {

class Text3D : public UiComponent {
public:
    Text3D() : UiComponent(UiKind::Text3D) {}

    std::string text;
    float fontSize = 1.f;
    Color color{1, 1, 1, 1};
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool richText = true;

    const std::vector<TextRun>& Runs() const { return cache_.Runs(text, richText); }

    void visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    mutable RichText cache_;
};

}  // namespace qm
