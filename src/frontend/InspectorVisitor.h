#pragma once
// Shows a component's content fields in the debug overlay through its field visitor, so every
// component is inspectable (and its numbers editable) without code of its own.
#include "engine/scene/FieldVisitor.h"

namespace qm {

class InspectorVisitor : public FieldVisitor {
public:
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
    const char* Label(const char* name);
    char label_[96] = {};
    size_t element_ = 0;
    bool inElement_ = false;
};

}  // namespace qm
