#pragma once
// Colour rich text: "FINAL WAVE : <color=#ff0000>3</color>" gives the runs "FINAL WAVE : " and
// "3" (red). Colours are #rrggbb or #rrggbbaa; tags nest; a tag left open colours the rest.
// Anything else in angle brackets and a stray closing tag are ordinary text, as players would
// see them; a colour tag with a bad value is kept as text and logged.
//
// A RichText object caches the runs of the last text it parsed, so widgets re-parse only when
// their text changes.
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/TextRun.h"

namespace qm {

class RichText {
public:
    static void Parse(std::string_view source, bool rich, std::vector<TextRun>& out);

    const std::vector<TextRun>& Runs(const std::string& source, bool rich);

private:
    std::string source_;
    bool rich_ = true;
    bool valid_ = false;
    std::vector<TextRun> runs_;
};

}  // namespace qm
