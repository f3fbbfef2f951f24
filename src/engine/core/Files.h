#pragma once
// Where the game's files are.
//  - content: the shipped content folder (spec tables, templates, scenes). Files the build makes
//    (generated clips, the packaged save) live in a second, generated content folder; a lookup
//    tries the source content first, then the generated one.
//  - data folder: writable, per user: $QUILLMERE_DATA_DIR, else $XDG_DATA_HOME/quillmere, else
//    $HOME/.local/share/quillmere (XDG_DATA_HOME and HOME only when absolute); empty when none of
//    them gives one, never the current folder: the caller refuses rather than guessing.
//  - streaming folder: shipped files read as plain files (the packaged Quillmere.db):
//    <generated content>/StreamingAssets.
// QUILLMERE_CONTENT_DIR and QUILLMERE_GENERATED_DIR override the two content folders.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

class Files {
public:
    static std::filesystem::path ContentFolder();
    static std::filesystem::path GeneratedFolder();
    static std::filesystem::path DataFolder();  // empty: no usable data folder
    static std::filesystem::path StreamingFolder();

    // A text resource by its path under content/Resources without extension:
    // "LocalSpec/HeroSpec" -> content/Resources/LocalSpec/HeroSpec.csv (also .txt, .json).
    static std::optional<std::string> LoadTextResource(std::string_view path);

    // A content file by its path under the content folders ("scenes/Lobby.json").
    static std::optional<std::filesystem::path> FindContent(std::string_view relative);

    static std::optional<std::string> ReadText(const std::filesystem::path& file);

    // Overrides for tests and tools; an empty path restores the default.
    static void SetContentFolder(const std::filesystem::path& folder);
    static void SetDataFolder(const std::filesystem::path& folder);
};

}  // namespace qm
