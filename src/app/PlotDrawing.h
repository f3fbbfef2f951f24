#pragma once
// SimPlot's drawing (cairo) is a module of its own, libquillmere_plot.so beside the program,
// loaded (ProgramModule) only when a plot is drawn: a run without --plot starts without cairo and
// the font, picture and X libraries it brings (about 5 ms of every start, measured).
#include <string>
#include <vector>

#include "app/SimPlot.h"

struct PlotDrawing {
    static constexpr const char* kFileName = "libquillmere_plot.so";

    // SimPlot::Draw's work; `svg`: an SVG file, else a PNG.
    bool (*draw)(const std::vector<PlotSeries>& series, const std::string& title, const std::string& path, bool svg,
                 std::string& error);
};

// The module's one entry point, looked up by this name.
extern "C" const PlotDrawing* QuillmerePlotDrawing();
