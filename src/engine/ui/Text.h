#pragma once
// A UI text: plain field `text` (assign it directly), font size in canvas units, colour and
// alignment inside the widget's rect. With richText on, colour tags split it into runs.
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

namespace qm {

class Text : public Graphic {
public:
    Text() : Graphic(UiKind::Text) {}

    std::string text;
    float fontSize = 36.f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;

    // The runs to draw, parsed again only when the text changed.
    const std::vector<TextRun>& Runs() const { return cache_.Runs(text, richText); }

    void visit(FieldVisitor& v) override;

private:
    mutable RichText cache_;
};

}  // namespace qm
