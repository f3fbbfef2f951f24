#pragma once
// The many-run summary as a picture (cairo): on top, per hero, the share of runs still going at
// each wave (a survival curve, a step line); below, per hero, the spread of waves reached (a box
// from the lower to the upper quartile with the median, whiskers to min and max). Axes, labels
// and a legend; PNG or SVG by the file's extension.
#include <string>
#include <vector>

#include "app/SimSummary.h"

struct PlotSeries {
    std::string hero;
    std::vector<double> survival;         // share alive at wave 0, 1, 2, ...
    double box[5] = {0, 0, 0, 0, 0};     // min, q1, median, q3, max of waves reached
};

class SimPlot {
public:
    // What the plotter draws, taken from the summary.
    static std::vector<PlotSeries> Series(const std::vector<HeroSummary>& heroes);
    // True for a name ending in .png or .svg (any case).
    static bool KnownFormat(const std::string& path);
    // False, with `error` set, when the file cannot be written.
    static bool Draw(const std::vector<PlotSeries>& series, const std::string& title, const std::string& path,
                     std::string& error);
};
