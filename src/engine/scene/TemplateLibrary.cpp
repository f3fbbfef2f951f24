/*
 * Keeps template trees by name and marks their objects so that World treats them apart from scene
 * objects. Adopt marks a whole tree and stores its root without parent or scene; AddChild extends
 * a stored tree and marks the new child itself.
 */
#include "engine/scene/TemplateLibrary.h"

#include "engine/scene/FieldVisitor.h"
#include "engine/scene/World.h"

namespace qm {

TemplateLibrary::TemplateLibrary() = default;
TemplateLibrary::~TemplateLibrary() = default;

void TemplateLibrary::MarkTemplate(GameObject& root) {
    root.isTemplate_ = true;
    root.activeInHierarchy_ = false;
    for (const auto& child : root.children_) {
        // Parent links are set again on the way down, so an adopted tree has them consistent with
        // its child lists.
        child->parent_ = &root;
        MarkTemplate(*child);
    }
}

GameObject& TemplateLibrary::Create(const std::string& name) {
    return Adopt(std::make_unique<GameObject>(name));
}

GameObject& TemplateLibrary::Adopt(std::unique_ptr<GameObject> root) {
    MarkTemplate(*root);
    root->parent_ = nullptr;
    root->scene_ = nullptr;
    GameObject& ref = *root;
    templates_[ref.name] = std::move(root);
    return ref;
}

GameObject& TemplateLibrary::AddChild(GameObject& parent, const std::string& name) {
    auto child = std::make_unique<GameObject>(name);
    child->isTemplate_ = true;
    child->parent_ = &parent;
    GameObject& ref = *child;
    parent.children_.push_back(std::move(child));
    return ref;
}

GameObject* TemplateLibrary::Find(std::string_view name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second.get();
}

bool TemplateLibrary::Remove(std::string_view name) {
    auto it = templates_.find(name);
    if (it == templates_.end()) return false;
    templates_.erase(it);
    return true;
}

// Looks the name up at each call, so a template replaced under the same name is found; no current
// world or an empty name gives null.
GameObject* TemplateRef::Get() const {
    World* w = World::CurrentOrNull();
    return w && !name.empty() ? w->templates().Find(name) : nullptr;
}

}  // namespace qm
