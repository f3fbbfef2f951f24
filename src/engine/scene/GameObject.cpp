/*
 * Carries out changes to one node of the object tree. Activation and added components are recorded
 * here and stamped up the parent chain, then handed to the current World, if there is one.
 * Reparenting is left wholly to the World, so without one it does nothing.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/World.h"

namespace qm {

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(*this) {}

GameObject::~GameObject() {
    // Children and components go with their owner; by now the world has run their hooks.
    children_.clear();
    components_.clear();
}

// Changing Hand in Root/Model/Hand gives all three the same new stamp, while siblings keep theirs.
void GameObject::MarkTreeChanged() {
    static uint64_t count = 0;
    const uint64_t stamp = ++count;
    for (GameObject* o = this; o; o = o->parent_) o->treeStamp_ = stamp;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    MarkTreeChanged();
    if (World* w = World::CurrentOrNull(); w && scene_) w->UpdateActivity(*this);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (World* w = World::CurrentOrNull()) w->Reparent(*this, parent, worldPositionStays);
}

// Each name matches direct children only, active or not. For "Model/Hand", a first Model without a
// Hand is passed over and the next Model tried.
GameObject* GameObject::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& child : children_) {
        if (child->name != head) continue;
        if (slash == std::string_view::npos) return child.get();
        if (GameObject* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// An object counts as a child of itself.
bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    // Owner and list entry are set before the World is told, since hooks may use them.
    c.owner_ = this;
    components_.push_back(std::move(component));
    MarkTreeChanged();
    if (World* w = World::CurrentOrNull(); w && !isTemplate_) w->AddComponentTo(*this, c);
    return c;
}

}  // namespace qm
