#include "app/ProgramModule.h"

#include <dlfcn.h>

#include <filesystem>

void* ProgramModule::Entry(const char* fileName, const char* entry, std::string& error) {
    // Beside this library, wherever the program was started from.
    Dl_info self{};
    const bool found = dladdr(reinterpret_cast<void*>(&ProgramModule::Entry), &self) != 0 && self.dli_fname;
    const std::filesystem::path file =
        found ? std::filesystem::path(self.dli_fname).parent_path() / fileName : std::filesystem::path(fileName);
    // Loaded once: a module loaded again is the one already in the process.
    void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = dlerror();
        error = "cannot load the module " + file.string() + ": " + (why ? why : "unknown error");
        return nullptr;
    }
    void* address = dlsym(module, entry);
    if (!address) error = file.string() + " has no " + entry;
    return address;
}
