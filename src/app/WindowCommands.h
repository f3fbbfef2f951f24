#pragma once
// The commands that open a window (the game and `screenshot`) are built into a module of their
// own, loaded only when one of them runs (WindowModule). So the headless commands (sim,
// check-content, save) start without SDL, its mixer, GL and the sound and display libraries those
// bring: loading them was about half of every start of the program (~20 of ~45 ms, measured),
// paid by every headless run. The options are parsed and checked by the program; the module draws.
#include "app/ScreenshotCommand.h"

struct GameOptions;

struct WindowCommands {
    int (*runGame)(const GameOptions& options);
    int (*takeScreenshot)(const ScreenshotOptions& options, ScreenSize size);
};

// The module's one entry point, looked up by this name.
extern "C" const WindowCommands* QuillmereWindowCommands();
