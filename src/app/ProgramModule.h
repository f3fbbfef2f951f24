#pragma once
// Finds an entry point of one of the program's loadable modules (the window commands, the plot's
// drawing): parts kept out of the program's start because few runs need them and their libraries
// cost every run time to load. The modules sit beside the library holding this loader (the build's
// src/app), so the program and the tests find them alike.
#include <string>

class ProgramModule {
public:
    // The address of `entry` in the module `fileName`, loaded on first use; null, with why in
    // `error`, when the module cannot be loaded or lacks the entry.
    static void* Entry(const char* fileName, const char* entry, std::string& error);
    template <class F> static F Find(const char* fileName, const char* entry, std::string& error) {
        return reinterpret_cast<F>(Entry(fileName, entry, error));
    }
};
