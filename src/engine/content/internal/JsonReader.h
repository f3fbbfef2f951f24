#pragma once
// Reads content fields from JSON: the FieldVisitor that a component's visit() drives when it is
// loaded. Missing keys keep the component's defaults; a key no field claims, or a value of the
// wrong type, throws a ContentError naming the field.
//
//   reader.Begin(json, "Hero/Model", "Actor");
//   component.visit(reader);
//   reader.End();   // unknown keys are reported here
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/scene/FieldVisitor.h"

namespace qm {

class JsonReader final : public FieldVisitor {
public:
    // An object by its path from the file's root (null when there is none).
    using ObjectResolver = std::function<GameObject*(std::string_view path)>;
    // Empty when a template of that name exists or could be loaded, else what is wrong.
    using TemplateResolver = std::function<std::string(const std::string& name)>;

    JsonReader(ObjectResolver objects, TemplateResolver templates);

    // `object` must be a JSON object; `where` is the object path and `prefix` the first part of
    // every field name in errors (a component's type; empty for the object's own properties).
    void Begin(const nlohmann::json& object, std::string where, std::string prefix);
    // The value of a key the caller handles itself (null when absent). The key then belongs to
    // the caller: End does not report it and no field of the visit reads it.
    const nlohmann::json* Take(const char* key);
    void End();

    [[noreturn]] void Fail(std::string_view field, std::string message) const;

    void Field(const char* name, bool& v) override;
    void Field(const char* name, int& v) override;
    void Field(const char* name, float& v) override;
    void Field(const char* name, std::string& v) override;
    void Field(const char* name, Vec3& v) override;
    void Field(const char* name, Color& v) override;
    void EnumField(const char* name, int& v, std::initializer_list<const char*> names) override;
    void ObjectRef(const char* name, Handle<GameObject>& v) override;
    void ComponentRef(const char* name, ComponentSlot& v) override;
    void Template(const char* name, TemplateRef& v) override;
    bool BeginList(const char* name, size_t& size) override;
    void BeginElement(size_t index) override;
    void EndElement() override;
    void EndList() override;
    bool BeginRecord(const char* name) override;
    void EndRecord() override;
    void Reject(const char* name, const std::string& message) override;

private:
    struct Frame {
        const nlohmann::json* value;
        std::string path;               // field path of this frame, for errors
        std::vector<std::string> used;  // keys read so far (objects only)
    };

    // The value for `name` in the current object (null when absent), or the current list element
    // when `name` is empty.
    const nlohmann::json* Value(const char* name);
    std::string PathOf(const char* name) const;
    void CheckUnknownKeys(const Frame& frame) const;
    void ExpectType(const char* name, const nlohmann::json& value, bool ok, const char* expected) const;
    GameObject* ResolveObject(const char* name, const nlohmann::json& path) const;

    ObjectResolver objects_;
    TemplateResolver templates_;
    std::string where_;
    std::vector<Frame> frames_;
    std::vector<std::string> taken_;  // keys of the outermost object that belong to the caller
};

}  // namespace qm
