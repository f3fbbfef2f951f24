/*
 * Builds a JSON tree in place while a component's fields are visited. The frames are pointers to
 * the value being filled, innermost last, and Put stores into the last one. Lists, elements and
 * records push the value they just created, and their end calls must pop it in matching order.
 * Object and component references go through PathValue, which turns a target into a path or null.
 */
#include "engine/content/internal/JsonWriter.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace qm {
using nlohmann::json;

JsonWriter::JsonWriter(PathFinder paths) : paths_(std::move(paths)) {}

void JsonWriter::Begin(json& object) {
    frames_.clear();
    frames_.push_back(&object);
}

void JsonWriter::End() { frames_.clear(); }

// A list element starts as null: a named store turns it into an object, an empty name replaces it
// whole.
json& JsonWriter::Put(const char* name, json value) {
    json& target = *frames_.back();
    if (!*name) return target = std::move(value);
    return target[name] = std::move(value);
}

void JsonWriter::Field(const char* name, bool& v) { Put(name, v); }
void JsonWriter::Field(const char* name, int& v) { Put(name, v); }
void JsonWriter::Field(const char* name, float& v) { Put(name, v); }
void JsonWriter::Field(const char* name, std::string& v) { Put(name, v); }
void JsonWriter::Field(const char* name, Vec3& v) { Put(name, json::array({v.x, v.y, v.z})); }
void JsonWriter::Field(const char* name, Color& v) { Put(name, json::array({v.r, v.g, v.b, v.a})); }

void JsonWriter::EnumField(const char* name, int& v, std::initializer_list<const char*> names) {
    // A value without a name is kept as a plain number, so names is not read out of bounds.
    if (v >= 0 && static_cast<size_t>(v) < names.size()) Put(name, names.begin()[v]);
    else Put(name, v);
}

json JsonWriter::PathValue(const char* name, const GameObject* target) {
    if (!target) return nullptr;
    // A null target is written silently, but one with no path is logged because the saved file
    // loses that reference.
    if (std::optional<std::string> path = paths_(*target)) return *path;
    Log::Warning(std::string("Field '") + name + "' refers to '" + target->name +
                 "' outside the file being written; it is saved as null");
    return nullptr;
}

void JsonWriter::ObjectRef(const char* name, Handle<GameObject>& v) { Put(name, PathValue(name, v.Get())); }

void JsonWriter::ComponentRef(const char* name, ComponentSlot& v) {
    Component* c = v.Get();
    json path = PathValue(name, c ? &c->gameObject() : nullptr);
    // A null path covers both an empty slot and a target outside the file, so past this point c is
    // not null.
    if (path.is_null()) {
        Put(name, nullptr);
        return;
    }
    Put(name, json{{"path", std::move(path)}, {"type", std::string(TypeNameOf(*c))}});
}

void JsonWriter::Template(const char* name, TemplateRef& v) {
    Put(name, v.name.empty() ? json(nullptr) : json(v.name));
}

// The size is left as the caller set it, since here the caller's own list decides how many
// elements follow.
bool JsonWriter::BeginList(const char* name, size_t&) {
    frames_.push_back(&Put(name, json::array()));
    return true;
}

// The index is ignored and elements are appended, so they must come in order. Appending may move
// earlier elements, so the previous one must be closed first.
void JsonWriter::BeginElement(size_t) {
    json& list = *frames_.back();
    list.push_back(nullptr);
    frames_.push_back(&list.back());
}

void JsonWriter::EndElement() { frames_.pop_back(); }
void JsonWriter::EndList() { frames_.pop_back(); }

bool JsonWriter::BeginRecord(const char* name) {
    frames_.push_back(&Put(name, json::object()));
    return true;
}

void JsonWriter::EndRecord() { frames_.pop_back(); }

}  // namespace qm
