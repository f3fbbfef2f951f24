#pragma once
// The window commands' module (see WindowCommands.h), loaded through ProgramModule.
#include <string>

struct WindowCommands;

class WindowModule {
public:
    static constexpr const char* kFileName = "libquillmere_window_commands.so";

    // The window commands; null, with why in `error`, when the module cannot be loaded.
    static const WindowCommands* Load(std::string& error);
};
