/*
 * Finds template and scene files by name and brings templates into the current world's library. A
 * lookup tries the library first, then the file, whose text goes through a ContentBuilder and is
 * adopted only once the whole build has succeeded. Building one template can call back into
 * Require for another that it names, so loads nest, and a process-wide stack of names tells which
 * are under way.
 */
#include "engine/content/ContentLoader.h"

#include <algorithm>
#include <set>
#include <vector>

#include "engine/content/internal/ContentBuilder.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace qm {
namespace fs = std::filesystem;

namespace {

// Names of the templates being built, innermost last.
std::vector<std::string> g_loading;

// The name becomes one part of a file path in Find, so it must not move to another folder: "Hero"
// passes, "../Hero" and ".." do not.
bool ValidName(std::string_view name) {
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos && name != "." && name != "..";
}

}  // namespace

std::optional<fs::path> ContentLoader::Find(std::string_view folder, std::string_view name) {
    if (!ValidName(name)) return std::nullopt;
    return Files::FindContent(std::string(folder) + "/" + std::string(name) + ".json");
}

std::optional<fs::path> ContentLoader::TemplateFile(std::string_view name) { return Find("templates", name); }
std::optional<fs::path> ContentLoader::SceneFile(std::string_view name) { return Find("scenes", name); }

bool ContentLoader::IsLoading(std::string_view name) {
    return std::find(g_loading.begin(), g_loading.end(), name) != g_loading.end();
}

GameObject* ContentLoader::ReadTemplate(const std::string& name, std::string_view text, const std::string& source) {
    // Listed before the build starts, so IsLoading already answers true when the text names this
    // template.
    g_loading.push_back(name);
    ContentBuilder builder(ContentBuilder::Kind::Template, name, source);
    const bool ok = builder.Build(text);
    // Popped before the result is looked at, so a failed build does not leave its name behind.
    g_loading.pop_back();
    if (!ok) return nullptr;
    // A template that built has exactly one root, so front() is there to take.
    return &World::Current().templates().Adopt(std::move(builder.TakeRoots().front()));
}

GameObject* ContentLoader::LoadFile(const std::string& name, const fs::path& file) {
    std::optional<std::string> text = Files::ReadText(file);
    if (!text) {
        Log::Error("Cannot load " + file.string() + ": the file cannot be read");
        return nullptr;
    }
    return ReadTemplate(name, *text, file.string());
}

// A failed load puts nothing in the library, so a later call for the same name reads the file and
// logs its error again.
GameObject* ContentLoader::Require(std::string_view name) {
    if (GameObject* t = World::Current().templates().Find(name)) return t;
    std::optional<fs::path> file = TemplateFile(name);
    return file ? LoadFile(std::string(name), *file) : nullptr;
}

GameObject* ContentLoader::Template(std::string_view name) {
    if (GameObject* t = World::Current().templates().Find(name)) return t;
    std::optional<fs::path> file = TemplateFile(name);
    if (!file) {
        Log::Error("No template named '" + std::string(name) + "' in " + (Files::ContentFolder() / "templates").string());
        return nullptr;
    }
    return LoadFile(std::string(name), *file);
}

std::string ContentLoader::MissingReason(std::string_view name) {
    const std::string quoted = "'" + std::string(name) + "'";
    // Tells the two cases apart only by whether a file exists, so the answer makes sense only
    // after Require gave null.
    return TemplateFile(name) ? "template " + quoted + " has errors" : "unknown template " + quoted;
}

int ContentLoader::LoadAllTemplates() {
    // A set, so a name present in both folders is loaded and counted once.
    std::set<std::string> names;
    for (const fs::path& root : {Files::ContentFolder(), Files::GeneratedFolder()}) {
        // With an error code, a folder that does not exist gives an empty loop instead of an
        // exception.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(root / "templates", ec))
            if (entry.is_regular_file() && entry.path().extension() == ".json") names.insert(entry.path().stem().string());
    }
    int failed = 0;
    for (const std::string& name : names)
        if (!Require(name)) ++failed;
    return failed;
}

}  // namespace qm
