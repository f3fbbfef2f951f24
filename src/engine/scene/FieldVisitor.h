#pragma once
// The content fields of a component, listed by its visit(v). One listing serves loading from
// content files, copying templates (re-pointing references) and the debug inspector.
//
//   void visit(FieldVisitor& v) override {
//       Base::visit(v);
//       v.Field("_hpMax", _hpMax);
//       v.Enum("_unitType", _unitType, {"Basic", "Boss", "Cristal"});
//       v.Ref("_anim", _anim);            // a component inside the same template or scene
//       v.Template("_prefab", _prefab);   // a template by name
//       v.List("_prefabInfos", _prefabInfos);
//   }
#include <cstddef>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Handle.h"

namespace qm {

class GameObject;
class Component;

// A template named in content; resolved through the template library.
struct TemplateRef {
    std::string name;
    GameObject* Get() const;  // null when no template has that name
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const TemplateRef&) const = default;
};

// Type-erased access to a Handle<T> field for T a component type.
class ComponentSlot {
public:
    virtual ~ComponentSlot() = default;
    virtual Component* Get() const = 0;
    virtual bool Set(Component* c) = 0;  // false when c is not of the field's type
    virtual const char* TypeName() const = 0;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Field(const char* name, bool& v) = 0;
    virtual void Field(const char* name, int& v) = 0;
    virtual void Field(const char* name, float& v) = 0;
    virtual void Field(const char* name, std::string& v) = 0;
    virtual void Field(const char* name, Vec3& v) = 0;
    virtual void Field(const char* name, Color& v) = 0;
    // An enumeration stored as int; content may give the value or its name.
    virtual void EnumField(const char* name, int& v, std::initializer_list<const char*> names) = 0;
    virtual void ObjectRef(const char* name, Handle<GameObject>& v) = 0;
    virtual void ComponentRef(const char* name, ComponentSlot& v) = 0;
    virtual void Template(const char* name, TemplateRef& v) = 0;
    // Lists: BeginList may change `size` (a loader does); the caller resizes, then visits each
    // element between BeginElement and EndElement. Returns false to skip the list.
    virtual bool BeginList(const char* name, size_t& size) = 0;
    virtual void BeginElement(size_t index) = 0;
    virtual void EndElement() = 0;
    virtual void EndList() = 0;
    // A nested record (a struct with its own visit).
    virtual bool BeginRecord(const char* name) = 0;
    virtual void EndRecord() = 0;
    // A value just visited that the component cannot take (a negative size, a layer outside
    // 0..31): a content reader fails the file naming the field; other visitors ignore it.
    virtual void Reject(const char* /*name*/, const std::string& /*message*/) {}

    // Typed helpers.
    template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
    void Enum(const char* name, E& v, std::initializer_list<const char*> names) {
        int i = static_cast<int>(v);
        EnumField(name, i, names);
        v = static_cast<E>(i);
    }
    template <class T>
    void Ref(const char* name, Handle<T>& v);
    template <class T>
    void Ref(const char* name, T*& v);
    template <class T>
    void List(const char* name, std::vector<T>& list);
    template <class R>
    void Record(const char* name, R& record) {
        if (BeginRecord(name)) {
            record.visit(*this);
            EndRecord();
        }
    }

private:
    template <class T>
    void Element(T& value);
};

template <class T>
class TypedComponentSlot final : public ComponentSlot {
public:
    explicit TypedComponentSlot(Handle<T>& h) : h_(h) {}
    Component* Get() const override { return h_.Get(); }
    bool Set(Component* c) override {
        if (!c) {
            h_.Reset();
            return true;
        }
        T* t = dynamic_cast<T*>(c);
        if (!t) return false;
        h_.Reset(t);
        return true;
    }
    const char* TypeName() const override { return typeid(T).name(); }

private:
    Handle<T>& h_;
};

template <class T>
void FieldVisitor::Ref(const char* name, Handle<T>& v) {
    if constexpr (std::is_same_v<T, GameObject>) {
        ObjectRef(name, v);
    } else {
        TypedComponentSlot<T> slot(v);
        ComponentRef(name, slot);
    }
}

template <class T>
void FieldVisitor::Ref(const char* name, T*& v) {
    Handle<T> h(v);
    Ref(name, h);
    v = h.Get();
}

template <class T>
void FieldVisitor::Element(T& value) {
    if constexpr (std::is_enum_v<T>) {
        int i = static_cast<int>(value);
        Field("", i);
        value = static_cast<T>(i);
    } else if constexpr (std::is_same_v<T, TemplateRef>) {
        Template("", value);
    } else if constexpr (requires { value.Get(); value.Reset(); }) {
        Ref("", value);
    } else if constexpr (requires { value.visit(*this); }) {
        Record("", value);
    } else {
        Field("", value);
    }
}

template <class T>
void FieldVisitor::List(const char* name, std::vector<T>& list) {
    size_t size = list.size();
    if (!BeginList(name, size)) return;
    if (size != list.size()) list.resize(size);
    for (size_t i = 0; i < list.size(); ++i) {
        BeginElement(i);
        Element(list[i]);
        EndElement();
    }
    EndList();
}

// A visitor that does nothing unless a subclass overrides what it cares about.
class FieldVisitorBase : public FieldVisitor {
public:
    void Field(const char*, bool&) override {}
    void Field(const char*, int&) override {}
    void Field(const char*, float&) override {}
    void Field(const char*, std::string&) override {}
    void Field(const char*, Vec3&) override {}
    void Field(const char*, Color&) override {}
    void EnumField(const char*, int&, std::initializer_list<const char*>) override {}
    void ObjectRef(const char*, Handle<GameObject>&) override {}
    void ComponentRef(const char*, ComponentSlot&) override {}
    void Template(const char*, TemplateRef&) override {}
    bool BeginList(const char*, size_t&) override { return true; }
    void BeginElement(size_t) override {}
    void EndElement() override {}
    void EndList() override {}
    bool BeginRecord(const char*) override { return true; }
    void EndRecord() override {}
};

}  // namespace qm
