#include "app/WindowModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "app/WindowCommands.h"

const WindowCommands* WindowModule::Load(std::string& error) {
    static const WindowCommands* loaded = nullptr;
    if (loaded) return loaded;
    // Beside the program, wherever it was started from.
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path file = ec ? std::filesystem::path(kFileName) : program.parent_path() / kFileName;
    void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = dlerror();
        error = "cannot load the window's module " + file.string() + ": " + (why ? why : "unknown error");
        return nullptr;
    }
    using Entry = const WindowCommands* (*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(module, "QuillmereWindowCommands"));
    if (!entry) {
        error = file.string() + " has no QuillmereWindowCommands";
        return nullptr;
    }
    loaded = entry();
    return loaded;
}
