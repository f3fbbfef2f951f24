/*
 * Turns hero summaries into plain plot series and passes them to a drawing routine found at run
 * time in a separate program module, with the file's ending choosing between PNG and SVG.
 */
#include "app/SimPlot.h"

#include <algorithm>
#include <cctype>

#include "app/PlotDrawing.h"
#include "app/ProgramModule.h"

namespace {

std::string Lower(std::string s) {
    // tolower is undefined for negative values other than EOF, so each char is made unsigned
    // first.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::vector<PlotSeries> SimPlot::Series(const std::vector<HeroSummary>& heroes) {
    std::vector<PlotSeries> out;
    for (const HeroSummary& h : heroes) {
        PlotSeries s;
        s.hero = h.hero;
        s.survival = h.survival;
        const double box[5] = {h.wavesMin, h.wavesQ1, h.wavesMedian, h.wavesQ3, h.wavesMax};
        std::copy(box, box + 5, s.box);
        out.push_back(std::move(s));
    }
    return out;
}

bool SimPlot::KnownFormat(const std::string& path) {
    const std::string p = Lower(path);
    return EndsWith(p, ".png") || EndsWith(p, ".svg");
}

bool SimPlot::Draw(const std::vector<PlotSeries>& series, const std::string& title, const std::string& path,
                   std::string& error) {
    using Entry = const PlotDrawing* (*)();
    // When the entry is not found the function pointer is null and Draw returns false without
    // calling it.
    const auto entry = ProgramModule::Find<Entry>(PlotDrawing::kFileName, "QuillmerePlotDrawing", error);
    return entry && entry()->draw(series, title, path, EndsWith(Lower(path), ".svg"), error);
}
