#pragma once
// Template and scene files of the content folders:
//   content/templates/NAME.json  one template (its root object is named NAME)
//   content/scenes/NAME.json     one scene
// Templates go into the current world's template library, loaded on first use by name (a
// template field or instance that names one loads it too) or all at once for tools.
// The format is described in this folder's README.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

class GameObject;

class ContentLoader {
public:
    // The template of that name: from the library, else from its file. Null, with an error
    // logged, when there is neither or the file is bad.
    static GameObject* Template(std::string_view name);
    // Loads every template file not yet in the library; returns how many failed (each failure
    // logs its own error).
    static int LoadAllTemplates();
    // Builds a template from JSON text and puts it in the library, replacing one of the same
    // name. `source` names the text in errors. Null when the text is bad (nothing is replaced).
    static GameObject* ReadTemplate(const std::string& name, std::string_view text, const std::string& source);

    static std::optional<std::filesystem::path> TemplateFile(std::string_view name);
    static std::optional<std::filesystem::path> SceneFile(std::string_view name);

    // For the builder: the template if it exists or loads, without logging that it is missing
    // (the caller reports where it was named). A bad file still logs its own error.
    static GameObject* Require(std::string_view name);
    // True while the named template is being built (a template may name itself in a field).
    static bool IsLoading(std::string_view name);
    // Why Require gave null: "unknown template 'X'" or "template 'X' has errors".
    static std::string MissingReason(std::string_view name);

private:
    static std::optional<std::filesystem::path> Find(std::string_view folder, std::string_view name);
    static GameObject* LoadFile(const std::string& name, const std::filesystem::path& file);
};

}  // namespace qm
