#pragma once
// Where a clip's file is (content folders, "audio/<name>.wav") and how long it plays. Lengths
// are read once per name and kept.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

class ClipCatalog {
public:
    static std::optional<std::filesystem::path> Find(std::string_view clip);
    // Seconds; empty (logged) when the clip is missing or unreadable.
    std::optional<float> Length(std::string_view clip);

private:
    std::map<std::string, float, std::less<>> lengths_;
};

}  // namespace qm
