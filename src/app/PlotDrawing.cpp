/*
 * Draws one page with cairo: survival curves on top with a legend beside them, and a box plot of
 * the waves reached below. Draw creates the PNG or SVG surface, Render lays out the page on it,
 * and small helpers do the text and the axes. The two charts share one wave scale, so a wave sits
 * at the same x in both. The helpers leave their colour, line width and font size set on the
 * shared context, so Render sets its own again before it draws.
 */
#include "app/PlotDrawing.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Pixels in a PNG, points in an SVG. The charts are 900 - 120 - 170 = 610 wide; the lower one
// starts at 50 + 360 + 80 = 490 and ends at 690, which leaves 70 for its tick numbers and label.
constexpr double kWidth = 900, kHeight = 760;
constexpr double kLeft = 120, kRight = 170, kTop = 50;
constexpr double kCurveHeight = 360, kGap = 80, kBoxHeight = 200;

// A colour per hero, distinct on white.
void HeroColour(cairo_t* cr, size_t i) {
    static const double rgb[][3] = {{0.85, 0.33, 0.10}, {0.00, 0.45, 0.74}, {0.47, 0.67, 0.19},
                                    {0.49, 0.18, 0.56}, {0.30, 0.75, 0.93}, {0.64, 0.08, 0.18}};
    // A seventh hero gets the first colour again.
    const auto& c = rgb[i % 6];
    cairo_set_source_rgb(cr, c[0], c[1], c[2]);
}

// `y` is the baseline; `alignX` is the share of the text's width that falls left of `x`: 0 starts
// the text there, 0.5 centres it, 1 ends it there.
void Text(cairo_t* cr, double x, double y, const std::string& s, double size, double alignX = 0.0) {
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_move_to(cr, x - e.x_advance * alignX, y);
    cairo_show_text(cr, s.c_str());
}

std::string Number(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}

// A frame with ticks along x (waves 0..maxWave) and y (from y0 to y1 in `steps`).
void Axes(cairo_t* cr, double x, double y, double w, double h, int maxWave, double y0, double y1, int steps,
          const std::string& xLabel, const std::string& yLabel, bool percent) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, x, y, w, h);
    cairo_stroke(cr);
    // At least 1, since 7 / 10 is 0 in whole numbers and the loop would never advance; 35 waves
    // give a tick at every third.
    const int every = std::max(1, maxWave / 10);
    for (int wv = 0; wv <= maxWave; wv += every) {
        const double px = x + w * wv / std::max(1, maxWave);
        cairo_move_to(cr, px, y + h);
        cairo_line_to(cr, px, y + h + 5);
        cairo_stroke(cr);
        Text(cr, px, y + h + 18, std::to_string(wv), 11, 0.5);
    }
    // With no steps, as for the box chart, the y axis gets no ticks and the divisions by `steps`
    // are not reached.
    if (steps > 0)
        for (int s = 0; s <= steps; ++s) {
            const double v = y0 + (y1 - y0) * s / steps;
            // Cairo's y grows downward, so the height of a value is taken off the bottom edge.
            const double py = y + h - h * s / steps;
            cairo_move_to(cr, x - 5, py);
            cairo_line_to(cr, x, py);
            cairo_stroke(cr);
            Text(cr, x - 8, py + 4, percent ? Number(std::round(v * 100)) + " %" : Number(v), 11, 1.0);
        }
    Text(cr, x + w / 2, y + h + 36, xLabel, 13, 0.5);
    // The restore below undoes the rotation, which would otherwise turn whatever is drawn
    // afterwards.
    cairo_save(cr);
    cairo_move_to(cr, x - 62, y + h / 2);
    cairo_rotate(cr, -M_PI / 2);
    cairo_set_font_size(cr, 13);
    cairo_text_extents_t e;
    cairo_text_extents(cr, yLabel.c_str(), &e);
    // Along the turned axis this moves down the page by half the text's length, which centres the
    // label on the frame's height.
    cairo_rel_move_to(cr, -e.x_advance / 2, 0);
    cairo_show_text(cr, yLabel.c_str());
    cairo_restore(cr);
}

void Render(cairo_t* cr, const std::vector<PlotSeries>& series, const std::string& title) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_source_rgb(cr, 0, 0, 0);
    Text(cr, kWidth / 2, 30, title, 16, 0.5);

    // Starts at 1 so that the scale never divides by zero. `survival` begins at wave 0, so five
    // entries reach wave 4.
    int maxWave = 1;
    for (const PlotSeries& s : series) maxWave = std::max({maxWave, static_cast<int>(s.survival.size()) - 1, static_cast<int>(s.box[4])});
    const double w = kWidth - kLeft - kRight;

    // Survival curves: a step down after each wave.
    Axes(cr, kLeft, kTop, w, kCurveHeight, maxWave, 0, 1, 4, "wave", "runs still going", true);
    const auto px = [&](double wave) { return kLeft + w * wave / maxWave; };
    const auto py = [&](double share) { return kTop + kCurveHeight * (1.0 - share); };
    cairo_set_line_width(cr, 2);
    for (size_t i = 0; i < series.size(); ++i) {
        const auto& sv = series[i].survival;
        if (sv.empty()) continue;
        HeroColour(cr, i);
        cairo_move_to(cr, px(0), py(sv[0]));
        // With shares 1 and 0.5 the line runs level at 1 from wave 0 to wave 1, then drops there
        // to 0.5.
        for (size_t wv = 1; wv < sv.size(); ++wv) {
            cairo_line_to(cr, px(static_cast<double>(wv)), py(sv[wv - 1]));
            cairo_line_to(cr, px(static_cast<double>(wv)), py(sv[wv]));
        }
        // The line ends at the last wave reached: runs cut off by the time limit had not fallen.
        cairo_stroke(cr);
    }
    // Legend, right of the curves.
    for (size_t i = 0; i < series.size(); ++i) {
        const double ly = kTop + 14 + 22.0 * static_cast<double>(i);
        HeroColour(cr, i);
        cairo_rectangle(cr, kLeft + w + 16, ly - 10, 14, 12);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        Text(cr, kLeft + w + 36, ly, series[i].hero, 12);
    }

    // Spread of waves reached: a row per hero.
    const double by = kTop + kCurveHeight + kGap;
    Axes(cr, kLeft, by, w, kBoxHeight, maxWave, 0, 0, 0, "waves reached (box: quartiles and median; whiskers: min, max)", "", false);
    const double row = kBoxHeight / static_cast<double>(std::max<size_t>(series.size(), 1));
    for (size_t i = 0; i < series.size(); ++i) {
        // Minimum, lower quartile, median, upper quartile and maximum, in that order.
        const double* b = series[i].box;
        const double cy = by + row * (static_cast<double>(i) + 0.5);
        // Two heroes have rows of 100, where the cap of 14 applies; ten have rows of 20 and get 6.
        const double half = std::min(row * 0.3, 14.0);
        HeroColour(cr, i);
        cairo_set_line_width(cr, 1.5);
        cairo_move_to(cr, px(b[0]), cy);
        cairo_line_to(cr, px(b[1]), cy);
        cairo_move_to(cr, px(b[3]), cy);
        cairo_line_to(cr, px(b[4]), cy);
        for (const double end : {b[0], b[4]}) {
            cairo_move_to(cr, px(end), cy - half / 2);
            cairo_line_to(cr, px(end), cy + half / 2);
        }
        cairo_stroke(cr);
        // Where the quartiles coincide the box is still one unit wide, so it stays visible. The
        // fill keeps the path for the outline drawn after it.
        cairo_rectangle(cr, px(b[1]), cy - half, std::max(px(b[3]) - px(b[1]), 1.0), 2 * half);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 3);
        cairo_move_to(cr, px(b[2]), cy - half);
        cairo_line_to(cr, px(b[2]), cy + half);
        cairo_stroke(cr);
        Text(cr, kLeft - 8, cy + 4, series[i].hero, 11, 1.0);
    }
}

bool Draw(const std::vector<PlotSeries>& series, const std::string& title, const std::string& path, bool svg,
          std::string& error) {
    cairo_surface_t* surface = svg ? cairo_svg_surface_create(path.c_str(), kWidth, kHeight)
                                   : cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(kWidth),
                                                                static_cast<int>(kHeight));
    cairo_t* cr = cairo_create(surface);
    Render(cr, series, title);
    cairo_destroy(cr);
    // A PNG is written by this one call. An SVG is completed when its surface is finished, so its
    // write errors show only in the status read after that; a PNG error found here is kept.
    cairo_status_t status = svg ? CAIRO_STATUS_SUCCESS : cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot write the plot '" + path + "': " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

// Has static storage, so the pointer handed out by the entry point stays valid as long as the
// module is loaded.
const PlotDrawing kDrawing{Draw};

}  // namespace

extern "C" const PlotDrawing* QuillmerePlotDrawing() { return &kDrawing; }
