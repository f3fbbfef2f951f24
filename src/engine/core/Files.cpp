/*
 * Works out the game's folders and finds and reads files in them. Folders are resolved afresh on
 * each call, so a changed override or environment variable counts from the next lookup.
 * LoadTextResource goes through FindContent, which tries both content roots, and then ReadText; a
 * miss comes back as nullopt.
 */
#include "engine/core/Files.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace qm {
namespace fs = std::filesystem;
namespace {
fs::path g_contentOverride;
fs::path g_dataOverride;

// An unset variable and one set to nothing both give an empty path, so callers need a single test.
fs::path FromEnv(const char* name) {
    const char* v = std::getenv(name);
    return (v && *v) ? fs::path(v) : fs::path();
}
}  // namespace

fs::path Files::ContentFolder() {
    if (!g_contentOverride.empty()) return g_contentOverride;
    if (auto p = FromEnv("QUILLMERE_CONTENT_DIR"); !p.empty()) return p;
    return fs::path(QM_CONTENT_DIR);
}

fs::path Files::GeneratedFolder() {
    if (auto p = FromEnv("QUILLMERE_GENERATED_DIR"); !p.empty()) return p;
    return fs::path(QM_GENERATED_DIR);
}

fs::path Files::DataFolder() {
    if (!g_dataOverride.empty()) return g_dataOverride;
    if (auto p = FromEnv("QUILLMERE_DATA_DIR"); !p.empty()) return p;
    // A relative XDG_DATA_HOME is invalid and ignored, as the XDG rules say; a relative HOME
    // would likewise put the save wherever the game happened to start.
    if (auto p = FromEnv("XDG_DATA_HOME"); p.is_absolute()) return p / "quillmere";
    if (auto home = FromEnv("HOME"); home.is_absolute()) return home / ".local" / "share" / "quillmere";
    return {};
}

fs::path Files::StreamingFolder() { return GeneratedFolder() / "StreamingAssets"; }

std::optional<fs::path> Files::FindContent(std::string_view relative) {
    for (const fs::path& root : {ContentFolder(), GeneratedFolder()}) {
        fs::path p = root / fs::path(relative);
        // With an error_code the check does not throw; a path that cannot be examined counts as
        // not found and the next root is tried.
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

std::optional<std::string> Files::LoadTextResource(std::string_view path) {
    // The extension is the outer loop, so a .csv in the generated folder wins over a .txt in the
    // source folder.
    for (const char* ext : {".csv", ".txt", ".json"}) {
        std::string rel = "Resources/" + std::string(path) + ext;
        if (auto file = FindContent(rel)) return ReadText(*file);
    }
    return std::nullopt;
}

std::optional<std::string> Files::ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // An empty file puts ss, not the result, in a failed state: the caller gets an empty string,
    // not nullopt.
    ss << in.rdbuf();
    return ss.str();
}

void Files::SetContentFolder(const fs::path& folder) { g_contentOverride = folder; }
void Files::SetDataFolder(const fs::path& folder) { g_dataOverride = folder; }

}  // namespace qm
