#pragma once
// Builds the objects of one content file (a template or a scene) outside every scene, in steps
// so a background scene load can spread the work over frames:
//   Parse, then one step per root object to create objects and components, then one step per
//   root to read the components' fields (references need every object of the file to exist).
// On any problem one error naming the file, the object path and the field is logged and
// everything built so far is dropped; no hook of a dropped object ever runs.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/content/internal/JsonReader.h"

namespace qm {

class Component;
class GameObject;

class ContentBuilder {
public:
    enum class Kind { Template, Scene };

    // `name` is the template's or scene's name, `source` the file named in errors.
    ContentBuilder(Kind kind, std::string name, std::string source);
    ~ContentBuilder();
    ContentBuilder(const ContentBuilder&) = delete;
    ContentBuilder& operator=(const ContentBuilder&) = delete;

    // Parse and every step at once.
    bool Build(std::string_view text);

    bool Parse(std::string_view text);
    bool Step();  // false once failed
    bool Finished() const { return parsed_ && !failed_ && next_ == StepCount(); }
    bool Failed() const { return failed_; }
    int StepsDone() const { return next_; }
    int StepCount() const { return 2 * static_cast<int>(roots_.size()); }

    // The finished roots, in file order.
    std::vector<std::unique_ptr<GameObject>> TakeRoots();

private:
    struct Fill {
        Component* component;
        const nlohmann::json* data;
        std::string where;
        std::string type;
    };
    struct Root {
        const nlohmann::json* data;
        std::unique_ptr<GameObject> object;
        std::vector<Fill> fills;
    };

    std::unique_ptr<GameObject> BuildObject(const nlohmann::json& data, const std::string& parentPath, Root& root);
    void AddComponents(GameObject& object, const nlohmann::json& list, bool fromTemplate, const std::string& where,
                       Root& root);
    void AddChildren(GameObject& object, const nlohmann::json& list, const std::string& path, Root& root);
    // "overrides" of a template instance: objects below its root by path, each changed like the
    // instance itself (properties, components, added children).
    void ApplyOverrides(GameObject& instance, const nlohmann::json& overrides, const std::string& templateName,
                        const std::string& path, Root& root);
    void FillComponents(Root& root);
    GameObject* Resolve(std::string_view path) const;
    static const nlohmann::json& ListAt(const nlohmann::json* list, const std::string& where, const char* field);
    void Fail(const ContentError& e);

    Kind kind_;
    std::string name_;
    std::string source_;
    nlohmann::json doc_;
    std::vector<Root> roots_;
    JsonReader reader_;
    // Object nesting allowed in one file: far beyond any real content (a handful of levels).
    static constexpr int kMaxDepth = 100;
    int depth_ = 0;  // objects being built, outermost first
    int next_ = 0;
    bool parsed_ = false;
    bool failed_ = false;
};

}  // namespace qm
