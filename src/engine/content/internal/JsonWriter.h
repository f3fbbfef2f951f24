#pragma once
// Writes content fields as JSON: the FieldVisitor that a component's visit() drives when it is
// saved. References become paths from the file's root, in the form JsonReader reads.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/FieldVisitor.h"

namespace qm {

class JsonWriter final : public FieldVisitor {
public:
    // The path of an object from the file's root; empty when it lies outside the file.
    using PathFinder = std::function<std::optional<std::string>(const GameObject&)>;

    explicit JsonWriter(PathFinder paths);

    // Fields go into `object` until End.
    void Begin(nlohmann::json& object);
    void End();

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

private:
    // Stores `value` under `name` in the current object, or as the current list element when
    // `name` is empty; returns where it went.
    nlohmann::json& Put(const char* name, nlohmann::json value);
    nlohmann::json PathValue(const char* name, const GameObject* target);

    PathFinder paths_;
    std::vector<nlohmann::json*> frames_;
};

}  // namespace qm
