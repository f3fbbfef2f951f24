#pragma once
// A scene object: name, tag, layer, active flag, parent and children, transform, components.
// Parents own their children; a scene owns its root objects; templates are owned by the
// template library and never run hooks.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/ComponentCast.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace qm {

class Component;
class Scene;
class World;

enum HideFlags : unsigned {
    kHideNone = 0,
    kHideInHierarchy = 1,  // not listed by inspectors
    kDontSave = 2,         // never written to content
    kHideAndDontSave = 3,
};

class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;  // 0..31
    unsigned hideFlags = kHideNone;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const { return children_.at(static_cast<size_t>(index)).get(); }
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    // A descendant by name or by a path of names ("Model/Hand").
    GameObject* Find(std::string_view path) const;
    bool IsChildOf(const GameObject& ancestor) const;

    Scene* scene() const { return scene_; }
    bool isTemplate() const { return isTemplate_; }
    bool IsDestroyed() const { return destroyed_; }
    bool CompareTag(std::string_view t) const { return tag == t; }

    // Changes whenever this object's subtree changes shape: an object or a component added or
    // removed, an object (de)activated or a component enabled or disabled, here or anywhere below.
    // Each change takes a new value from one process-wide count, so a view cached from a tree
    // (the UI layout's plan) knows it is out of date with one compare.
    uint64_t treeStamp() const { return treeStamp_; }
    void MarkTreeChanged();

    // Adds a component; on an active object its OnCreate and OnEnable run at once.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component& AddComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T> T* GetComponent() const;
    template <class T> void GetComponents(std::vector<T*>& out) const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

private:
    friend class World;
    friend class Scene;
    friend class Transform;
    friend class TemplateLibrary;
    friend class TemplateCloner;
    friend class ContentBuilder;  // builds trees outside every scene, as the cloner does
    // Called by the world when activity in the hierarchy changes.
    void RefreshActivity(bool parentActive);

    Transform transform_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;
    bool destroyed_ = false;
    bool destroyQueued_ = false;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    uint64_t treeStamp_ = 0;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T> T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = ComponentCast::To<T>(c.get())) return t;
    return nullptr;
}

template <class T> void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
        if (auto* t = ComponentCast::To<T>(c.get())) out.push_back(t);
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return;
    GetComponents<T>(out);
    for (const auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace qm

#include "engine/scene/Component.h"
