#pragma once
// A failure of the save database: the file (or folder) and what is wrong with it. DBManager does
// not catch it, so it ends the player action that ran into it; the engine logs it.
#include <filesystem>
#include <stdexcept>
#include <string>

class SaveDatabaseError : public std::runtime_error {
public:
    SaveDatabaseError(const std::filesystem::path& file, const std::string& problem)
        : std::runtime_error(file.string() + ": " + problem), file_(file) {}
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
};
