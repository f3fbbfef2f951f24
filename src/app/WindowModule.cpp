/*
 * Finds the module's C entry point and calls it for the command table, or returns null.
 */
#include "app/WindowModule.h"

#include "app/ProgramModule.h"
#include "app/WindowCommands.h"

const WindowCommands* WindowModule::Load(std::string& error) {
    using Entry = const WindowCommands* (*)();
    const auto entry = ProgramModule::Find<Entry>(kFileName, "QuillmereWindowCommands", error);
    return entry ? entry() : nullptr;
}
