/*
 * Turns the JSON text of a template or scene into object trees that belong to no scene yet. Parse
 * lists the root entries; a first round of steps creates each root's objects and components, and a
 * second round fills in the component fields. The rounds are apart because a field may refer to an
 * object anywhere in the file, and Resolve finds only what has been built. Errors thrown deep in
 * the recursion are caught in Parse or Step and end in Fail, which logs them and drops everything.
 * TakeRoots hands over the finished trees.
 */
#include "engine/content/internal/ContentBuilder.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ExecutionOrderFile.h"
#include "engine/content/ObjectFields.h"
#include "engine/scene/TemplateCloner.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace qm {
using nlohmann::json;

namespace {

std::string LineAndColumn(std::string_view text, size_t byte) {
    // At an unexpected end of input the reported position lies past the text, so it is pulled back
    // to the last character.
    byte = std::min(byte, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i + 1 < byte; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// What nlohmann says, without its "[json.exception.type_error.302] " prefix.
std::string JsonProblem(const nlohmann::json::exception& e) {
    const std::string_view what = e.what();
    const size_t close = what.find("] ");
    return std::string(what.rfind("[json.exception.", 0) == 0 && close != std::string_view::npos ? what.substr(close + 2)
                                                                                                  : what);
}

std::string Join(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

}  // namespace

ContentBuilder::ContentBuilder(Kind kind, std::string name, std::string source)
    : kind_(kind),
      name_(std::move(name)),
      source_(std::move(source)),
      reader_([this](std::string_view path) { return Resolve(path); },
              [](const std::string& t) {
                  // An empty string means no problem. A template still being built counts as
                  // present, so it may refer to itself in a field; calling Require for it would
                  // start the same load again.
                  if (ContentLoader::IsLoading(t) || ContentLoader::Require(t)) return std::string();
                  return ContentLoader::MissingReason(t);
              }) {}

ContentBuilder::~ContentBuilder() = default;

void ContentBuilder::Fail(const ContentError& e) {
    std::string text = "Cannot load " + source_ + ":";
    if (!e.object.empty()) text += " object '" + e.object + "',";
    if (!e.field.empty()) text += " field '" + e.field + "',";
    // Turns the last comma into a colon, as in "Cannot load a.json: object 'Hero', field 'tag':
    // ...". With neither part the last character is a colon already.
    text.back() = ':';
    Log::Error(text + " " + e.message);
    // Destroys the objects built so far along with the fills that point into them.
    roots_.clear();
    failed_ = true;
}

// Does all the work in one call; AsyncSceneLoad calls Parse and Step itself to spread the same
// work over frames.
bool ContentBuilder::Build(std::string_view text) {
    if (!Parse(text)) return false;
    while (!Finished())
        if (!Step()) return false;
    return true;
}

// Builds no objects yet: it only fills `roots_` with pointers into `doc_`, which must therefore
// stay unchanged until the last step is done.
bool ContentBuilder::Parse(std::string_view text) {
    parsed_ = true;
    // Orders first: the objects of this file may be enabled as soon as they are built.
    ExecutionOrderFile::Apply();
    try {
        doc_ = json::parse(text);
    } catch (const json::parse_error& e) {
        Fail({"", "", "invalid JSON at " + LineAndColumn(text, e.byte)});
        return false;
    } catch (const json::exception& e) {
        // Not a syntax error but still no document: a number beyond a double ("1e999"), ...
        Fail({"", "", "invalid JSON: " + JsonProblem(e)});
        return false;
    }
    if (kind_ == Kind::Template) {
        if (!doc_.is_object()) {
            Fail({"", "", std::string("a template is one object, got ") + doc_.type_name()});
            return false;
        }
        roots_.push_back({&doc_, nullptr, {}});
        return true;
    }
    if (!doc_.is_object()) {
        Fail({"", "", std::string("a scene is an object with \"objects\", got ") + doc_.type_name()});
        return false;
    }
    // A misspelt "objects" would otherwise pass as an empty scene, so other keys are refused
    // first. A scene without the key is valid and has no roots.
    for (auto it = doc_.begin(); it != doc_.end(); ++it) {
        if (it.key() != "objects") {
            Fail({"", it.key(), "unknown field '" + it.key() + "'"});
            return false;
        }
    }
    try {
        for (const json& o : ListAt(doc_.contains("objects") ? &doc_["objects"] : nullptr, "", "objects"))
            roots_.push_back({&o, nullptr, {}});
    } catch (const ContentError& e) {
        Fail(e);
        return false;
    }
    return true;
}

// Lets callers loop without a null check: a missing list reads as empty. A key that is there but
// holds null is still an error, as null is not a list.
const json& ContentBuilder::ListAt(const json* list, const std::string& where, const char* field) {
    // Static, because the function returns a reference that must outlive the call.
    static const json kEmpty = json::array();
    if (!list) return kEmpty;
    if (!list->is_array()) throw ContentError{where, field, std::string("expected a list, got ") + list->type_name()};
    return *list;
}

bool ContentBuilder::Step() {
    // With nothing left to do this reports success, but after a failure it keeps returning false.
    if (failed_ || !parsed_ || next_ >= StepCount()) return !failed_;
    const size_t count = roots_.size();
    // With 3 roots, `next_` 0 to 2 builds roots 0 to 2, and 3 to 5 fills those same roots.
    const size_t i = static_cast<size_t>(next_) % count;
    try {
        if (static_cast<size_t>(next_) < count) {
            roots_[i].object = BuildObject(*roots_[i].data, "", roots_[i]);
        } else {
            FillComponents(roots_[i]);
        }
    } catch (const ContentError& e) {
        Fail(e);
        return false;
    } catch (const json::exception& e) {
        // A JSON access that fails on a wrong type carries no object path, so only the file and
        // the problem are named.
        Fail({"", "", JsonProblem(e)});
        return false;
    }
    ++next_;
    return true;
}

std::unique_ptr<GameObject> ContentBuilder::BuildObject(const json& data, const std::string& parentPath, Root& root) {
    if (!data.is_object()) throw ContentError{parentPath, "", std::string("expected an object, got ") + data.type_name()};
    // Each level of children is a level of recursion here (and in cloning and destroying the
    // tree later): a file nested thousands deep would overflow the stack instead of being refused.
    if (depth_ >= kMaxDepth)
        throw ContentError{parentPath, "children", "objects nest deeper than " + std::to_string(kMaxDepth) + " levels"};
    // The guard lowers the depth on a throw as well as on return, so siblings do not add up: only
    // nesting counts towards the limit.
    struct Level {
        int& depth;
        explicit Level(int& d) : depth(++d) {}
        ~Level() { --depth; }
    } level(depth_);
    // The root of a template file takes the file's name by default. Other objects fall back to the
    // name of their template, then to "GameObject".
    const bool fileRoot = parentPath.empty() && kind_ == Kind::Template;
    const json* templateName = data.contains("template") ? &data["template"] : nullptr;
    std::string name = fileRoot ? name_ : "GameObject";
    if (templateName && templateName->is_string() && !fileRoot) name = templateName->get<std::string>();
    // Looked up ahead of the reader, which needs the full path from its start to name the object
    // in errors.
    if (const auto n = data.find("name"); n != data.end() && n->is_string()) name = n->get<std::string>();
    const std::string path = Join(parentPath, name);
    if (fileRoot && name != name_)
        throw ContentError{path, "name", "the template's root must be named like its file, '" + name_ + "'"};

    reader_.Begin(data, path, "");
    reader_.Take("template");
    const json* components = reader_.Take("components");
    const json* children = reader_.Take("children");
    const json* overrides = reader_.Take("overrides");
    if (overrides && !templateName) reader_.Fail("overrides", "only a template instance has overrides");
    std::unique_ptr<GameObject> object;
    if (templateName) {
        if (!templateName->is_string()) reader_.Fail("template", "expected a template name");
        const std::string t = templateName->get<std::string>();
        // Must come before Require: a template enters the library only when finished, so Require
        // would load the file again, and so on without end. This also catches a longer ring, such
        // as A holding B and B holding A.
        if (ContentLoader::IsLoading(t)) reader_.Fail("template", "template '" + t + "' contains an instance of itself");
        const GameObject* original = ContentLoader::Require(t);
        if (!original) reader_.Fail("template", ContentLoader::MissingReason(t));
        // The instance is a copy, so the changes made below leave the library's template as it
        // was.
        object = TemplateCloner::Clone(*original);
        object->name = name;
    } else {
        object = std::make_unique<GameObject>(name);
    }
    ObjectFields::Visit(reader_, *object);
    if (object->layer < 0 || object->layer > 31)
        reader_.Fail("layer", "layer " + std::to_string(object->layer) + " out of range 0..31");
    reader_.End();

    // Components, then children, then overrides: the fills are recorded in this order and later
    // run in it. Overrides come last so that the whole instance is in place when their paths are
    // looked up.
    AddComponents(*object, ListAt(components, path, "components"), templateName != nullptr, path, root);
    AddChildren(*object, ListAt(children, path, "children"), path, root);
    if (overrides) ApplyOverrides(*object, *overrides, templateName->get<std::string>(), path, root);
    return object;
}

// Appends after any children that came with a template. Each child's subtree is complete before it
// is linked to its parent, which is why the path for error messages is passed down instead of read
// from the objects.
void ContentBuilder::AddChildren(GameObject& object, const json& list, const std::string& path, Root& root) {
    object.children_.reserve(object.children_.size() + list.size());
    for (const json& c : list) {
        std::unique_ptr<GameObject> child = BuildObject(c, path, root);
        child->parent_ = &object;
        object.children_.push_back(std::move(child));
    }
}

void ContentBuilder::ApplyOverrides(GameObject& instance, const json& overrides, const std::string& templateName,
                                    const std::string& path, Root& root) {
    if (!overrides.is_object())
        throw ContentError{path, "overrides", std::string("expected an object of paths, got ") + overrides.type_name()};
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        const std::string& below = it.key();
        const std::string field = "overrides." + below;
        // Overrides reach only below the instance; its own fields belong directly in its entry, so
        // an empty path and "." are refused.
        GameObject* target = below.empty() || below == "." ? nullptr : instance.Find(below);
        if (!target)
            throw ContentError{path, field, "no object at path '" + below + "' in template '" + templateName + "'"};
        const json& data = it.value();
        if (!data.is_object())
            throw ContentError{path, field, std::string("expected an object, got ") + data.type_name()};
        // For an instance Boss and the key "Model/Hat", errors name "Boss/Model/Hat".
        const std::string targetPath = Join(path, below);
        reader_.Begin(data, targetPath, "");
        // Renaming here would change the paths that other overrides of the instance name.
        if (reader_.Take("name")) reader_.Fail("name", "an override cannot rename its object");
        const json* components = reader_.Take("components");
        const json* children = reader_.Take("children");
        ObjectFields::Visit(reader_, *target);
        if (target->layer < 0 || target->layer > 31)
            reader_.Fail("layer", "layer " + std::to_string(target->layer) + " out of range 0..31");
        reader_.End();
        // Passed as coming from a template, so an entry changes a component the target already has
        // instead of adding a second one.
        AddComponents(*target, ListAt(components, targetPath, "components"), true, targetPath, root);
        AddChildren(*target, ListAt(children, targetPath, "children"), targetPath, root);
    }
}

// Finds or creates the components but reads none of their fields; each entry is noted in
// `root.fills` for FillComponents.
void ContentBuilder::AddComponents(GameObject& object, const json& list, bool fromTemplate, const std::string& where,
                                   Root& root) {
    for (size_t i = 0; i < list.size(); ++i) {
        const json& c = list[i];
        const std::string field = "components[" + std::to_string(i) + "]";
        if (!c.is_object()) throw ContentError{where, field, std::string("expected an object, got ") + c.type_name()};
        const auto t = c.find("type");
        if (t == c.end() || !t->is_string()) throw ContentError{where, field + ".type", "expected a component type name"};
        const std::string typeName = t->get<std::string>();
        const ComponentType* type = ComponentRegistry::Find(typeName);
        if (!type) throw ContentError{where, field + ".type", "unknown component type '" + typeName + "'"};
        Component* target = nullptr;
        // On a template instance an entry changes the first component of its type, if there is one.
        if (fromTemplate) {
            auto it = std::find_if(object.components_.begin(), object.components_.end(),
                                   [&](const auto& existing) { return ComponentRegistry::Of(*existing) == type; });
            if (it != object.components_.end()) target = it->get();
        }
        // On a template instance, two entries of a type it lacks end up on one component: the
        // first adds it and the second finds it. On a plain object each entry adds its own.
        if (!target) target = &object.AddComponent(type->create());
        root.fills.push_back({target, &c, where, typeName});
    }
}

// Runs in the second round, when every root has been built, so references to later roots resolve
// as well.
void ContentBuilder::FillComponents(Root& root) {
    for (const Fill& f : root.fills) {
        reader_.Begin(*f.data, f.where, f.type);
        reader_.Take("type");
        // Without the key the component keeps its state, such as the one it got from its template.
        if (const json* enabled = reader_.Take("enabled")) {
            if (!enabled->is_boolean()) reader_.Fail(f.type + ".enabled", "expected true or false");
            f.component->SetEnabled(enabled->get<bool>());
        }
        f.component->visit(reader_);
        reader_.End();
    }
    root.fills.clear();
}

// Turns a reference from a field into an object, or null if there is none. In a template, paths
// start below the root and "." is the root itself; in a scene, the first part names a root object.
GameObject* ContentBuilder::Resolve(std::string_view path) const {
    if (kind_ == Kind::Template) {
        GameObject* root = roots_.front().object.get();
        if (path == ".") return root;
        return path.empty() ? nullptr : root->Find(path);
    }
    const size_t slash = path.find('/');
    // "Arena/Gate/Door" gives the head "Arena" and leaves "Gate/Door" to search for below it.
    // Without a slash the head is the whole path.
    const std::string_view head = path.substr(0, slash);
    for (const Root& r : roots_) {
        // Root names may repeat: if the rest of the path is not found under one match, the search
        // goes on to the next root of that name.
        if (!r.object || r.object->name != head) continue;
        if (slash == std::string_view::npos) return r.object.get();
        if (GameObject* found = r.object->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// Gives an empty list before the build is finished. Ownership moves to the caller and the builder
// forgets its roots, so a second call gives nothing.
std::vector<std::unique_ptr<GameObject>> ContentBuilder::TakeRoots() {
    std::vector<std::unique_ptr<GameObject>> out;
    if (!Finished()) return out;
    out.reserve(roots_.size());
    for (Root& r : roots_) out.push_back(std::move(r.object));
    roots_.clear();
    return out;
}

}  // namespace qm
