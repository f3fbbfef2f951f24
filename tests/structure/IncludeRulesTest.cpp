// Holds every source file under src/ to the "May include:" line of its folder's README (the
// nearest one up the tree), to the logic's header order, and keeps internal headers internal.
//
// A rule reads "May include: engine/core, engine/scene, glm, the standard library." and may add
// "Its .cpp files may also include: Bullet." Items are folders or files under src/ ("engine"
// covers every engine folder, "the logic" every logic folder) or library names from kLibraries.
// A folder may always include its own files and those of its subfolders.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

const fs::path kSrc = fs::path(QM_SOURCE_DIR) / "src";

// Lowest first: a header may include only its own folder and earlier ones.
const std::vector<std::string> kLogicOrder = {"core", "data", "actors", "projectiles", "abilities", "units",
                                              "battle", "lobby"};

struct Library {
    const char* name;
    std::vector<const char*> prefixes;  // of the include's text
};
const std::vector<Library> kLibraries = {
    {"glm", {"glm/"}},
    {"nlohmann-json", {"nlohmann/"}},
    {"Bullet", {"bt", "Bullet", "LinearMath/"}},
    {"Recast/Detour", {"Recast", "Detour"}},
    {"SDL2_mixer", {"SDL_mixer", "SDL2/SDL_mixer"}},
    {"SDL2", {"SDL", "SDL2/"}},
    {"epoxy/GL", {"epoxy/", "GL/"}},
    {"ImGui", {"imgui", "backends/imgui"}},
    {"stb", {"stb"}},
    {"SQLite", {"sqlite3"}},
    {"CLI11", {"CLI/"}},
};

std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Trim(std::string s) {
    s.erase(0, s.find_first_not_of(" \t\n`"));
    s.erase(s.find_last_not_of(" \t\n`/") + 1);
    return s;
}

// The items of the clause that starts at `from` in `text` (up to its sentence's end).
std::vector<std::string> Items(const std::string& text, size_t from) {
    size_t end = from;
    while (end < text.size() && !(text[end] == '.' && (end + 1 == text.size() || std::isspace(text[end + 1]))))
        ++end;
    std::string clause = std::regex_replace(text.substr(from, end - from), std::regex(R"(\([^)]*\))"), "");
    clause = std::regex_replace(clause, std::regex(R"(\s+and\s+)"), ",");
    std::vector<std::string> items;
    std::stringstream s(clause);
    for (std::string item; std::getline(s, item, ',');)
        if (!Trim(item).empty()) items.push_back(Trim(item));
    return items;
}

struct Rule {
    fs::path readme;
    std::string folder;  // relative to src/, "" when none was found
    std::vector<std::string> all, cppOnly;
};

Rule RuleFor(const fs::path& file) {
    for (fs::path dir = file.parent_path();; dir = dir.parent_path()) {
        const fs::path readme = dir / "README.md";
        if (fs::exists(readme)) {
            std::string text = std::regex_replace(Read(readme), std::regex(R"(\s*\n\s*)"), " ");
            const std::string head = "May include:", extra = "Its .cpp files may also include:";
            const size_t at = text.find(head);
            if (at == std::string::npos) return {readme, "", {}, {}};
            Rule r{readme, fs::relative(dir, kSrc).generic_string(), Items(text, at + head.size()), {}};
            if (const size_t x = text.find(extra); x != std::string::npos) r.cppOnly = Items(text, x + extra.size());
            return r;
        }
        if (dir == kSrc) return {};
    }
}

bool Under(const std::string& path, const std::string& folder) {
    return path == folder || path.rfind(folder + "/", 0) == 0;
}

bool IsLogic(const std::string& path) {
    return std::any_of(kLogicOrder.begin(), kLogicOrder.end(), [&](const std::string& f) { return Under(path, f); });
}

int LogicRank(const std::string& path) {
    for (size_t i = 0; i < kLogicOrder.size(); ++i)
        if (Under(path, kLogicOrder[i])) return static_cast<int>(i);
    return -1;
}

// Whether one item of a rule covers an include (a path under src/ or a library's include text).
bool Covers(const std::string& item, const std::string& include, bool inSrc) {
    if (inSrc) return item == "the logic" ? IsLogic(include) : Under(include, item);
    for (const Library& lib : kLibraries)
        if (item == lib.name)
            for (const char* p : lib.prefixes)
                if (include.rfind(p, 0) == 0) return true;
    return false;
}

const Library* LibraryOf(const std::string& include) {
    for (const Library& lib : kLibraries)
        for (const char* p : lib.prefixes)
            if (include.rfind(p, 0) == 0) return &lib;
    return nullptr;  // the standard library or the system's own headers
}

// Every problem of one file, one line each.
std::vector<std::string> Problems(const fs::path& file) {
    std::vector<std::string> out;
    const std::string rel = fs::relative(file, kSrc).generic_string();
    const bool header = file.extension() == ".h";
    const Rule rule = RuleFor(file);
    if (rule.folder.empty()) {
        out.push_back(rel + ": no \"May include:\" line in " + (rule.readme.empty() ? "any README" : rule.readme.string()));
        return out;
    }
    const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::istringstream lines(Read(file));
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, includeLine)) continue;
        const std::string include = m[2];
        const bool inSrc = m[1] == "\"" && fs::exists(kSrc / include);
        if (!inSrc && !LibraryOf(include)) continue;
        const std::string target = inSrc ? fs::path(include).parent_path().generic_string() : include;
        const std::string what = rel + " includes " + include;
        if (inSrc && Under(target, rule.folder)) {
            // Own folder or below; internal headers only from their parent folder.
        } else {
            bool ok = false;
            for (const auto& item : rule.all) ok = ok || Covers(item, include, inSrc);
            if (!header)
                for (const auto& item : rule.cppOnly) ok = ok || Covers(item, include, inSrc);
            if (!ok) out.push_back(what + ", which " + rule.readme.string() + " does not allow");
        }
        if (inSrc) {
            const size_t internal = target.find("/internal");
            if (internal != std::string::npos && !Under(fs::path(rel).parent_path().generic_string(), target.substr(0, internal)))
                out.push_back(what + ": an internal header, for its own folder only");
            if (header && IsLogic(rel) && IsLogic(target) && LogicRank(target) > LogicRank(rel))
                out.push_back(what + ": a logic header reaches a later folder (forward-declare, include in the .cpp)");
        }
    }
    return out;
}

std::vector<fs::path> Sources() {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(kSrc))
        if (e.is_regular_file() && (e.path().extension() == ".h" || e.path().extension() == ".cpp")) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(IncludeRulesTest, EverySourceFileKeepsToItsFoldersRule) {
    const std::vector<fs::path> files = Sources();
    ASSERT_GT(files.size(), 100u) << "sources not found under " << kSrc;
    std::vector<std::string> problems;
    for (const fs::path& f : files)
        for (std::string& p : Problems(f)) problems.push_back(std::move(p));
    std::string list;
    for (const auto& p : problems) list += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << problems.size() << " include rule violations:" << list;
}


TEST(IncludeRulesTest, NoPublicEngineHeaderIncludesTheJsonLibrary) {
    for (const fs::path& f : Sources()) {
        const std::string rel = fs::relative(f, kSrc).generic_string();
        if (f.extension() != ".h" || !Under(rel, "engine") || rel.find("/internal/") != std::string::npos) continue;
        EXPECT_EQ(Read(f).find("nlohmann/"), std::string::npos) << rel;
    }
}

TEST(IncludeRulesTest, TheFrontEndLinksTheEngineAndNotTheLogic) {
    const std::string links = Read(QM_FRONTEND_LINKS);
    ASSERT_FALSE(links.empty()) << "no link list at " << QM_FRONTEND_LINKS;
    std::vector<std::string> libs;
    std::stringstream s(links);
    for (std::string lib; std::getline(s, lib, ';');) libs.push_back(Trim(lib));
    EXPECT_NE(std::find(libs.begin(), libs.end(), "engine"), libs.end()) << links;
    EXPECT_EQ(std::find(libs.begin(), libs.end(), "logic"), libs.end()) << links;
}

}  // namespace
