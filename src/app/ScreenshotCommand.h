#pragma once
// `quillmere screenshot --scene NAME [--frames N] [--size WxH] [--overlay] [--press BUTTON ...
// [--after M]] --out FILE.png`: runs the scene for N frames of 1/60 s (a repeatable picture),
// presses each named button in turn with M frames after each, and writes the last frame as a PNG.
// With no display it renders through SDL's offscreen driver (EGL).
#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

void AddScreenshotCommand(CLI::App& app);

struct ScreenshotOptions {
    std::string scene;
    int frames = 60;
    std::string size = "540x960";
    std::string out;
    bool overlay = false;
    std::vector<std::string> presses;  // buttons pressed in turn after the first frames
    int after = 60;                    // frames run after each press
};

struct ScreenSize {
    int width = 0, height = 0;
};
// "540x960" -> 540, 960; empty for anything else or sizes outside 16..8192.
std::optional<ScreenSize> ParseScreenSize(const std::string& text);
