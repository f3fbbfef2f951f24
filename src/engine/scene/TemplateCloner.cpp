/*
 * Copies an object tree in two passes. CopyTree walks the original depth first, builds the copies
 * and records original-to-copy pairs in g_map and copied components in g_copies. Clone then sorts
 * the pairs and has RemapVisitor replace the references it finds in the map. Both lists are shared
 * by all calls, so one Clone must finish before the next begins.
 */
#include "engine/scene/TemplateCloner.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace qm {
namespace {

using Mapping = std::vector<std::pair<const Object*, Object*>>;

class RemapVisitor final : public FieldVisitorBase {
public:
    explicit RemapVisitor(const Mapping& map) : map_(map) {}

    void ObjectRef(const char*, Handle<GameObject>& v) override {
        if (Object* to = Lookup(v.Get())) v.Reset(static_cast<GameObject*>(to));
    }
    void ComponentRef(const char*, ComponentSlot& v) override {
        if (Object* to = Lookup(v.Get())) v.Set(static_cast<Component*>(to));
    }

private:
    Object* Lookup(const Object* from) const {
        if (!from) return nullptr;
        // The binary search needs map_ sorted by original address, which Clone does before it
        // builds the visitor.
        auto it = std::lower_bound(map_.begin(), map_.end(), from,
                                   [](const auto& e, const Object* key) { return e.first < key; });
        return it != map_.end() && it->first == from ? it->second : nullptr;
    }
    const Mapping& map_;
};

// Kept between calls so a warm game copies without growing these.
Mapping g_map;
std::vector<Component*> g_copies;

}  // namespace

void TemplateCloner::CopyTree(const GameObject& from, GameObject& to) {
    g_map.emplace_back(&from, &to);
    to.tag = from.tag;
    to.layer = from.layer;
    to.hideFlags = from.hideFlags;
    to.activeSelf_ = from.activeSelf_;
    to.transform_.SetLocalPosition(from.transform_.localPosition());
    to.transform_.SetLocalRotation(from.transform_.localRotation());
    to.transform_.SetLocalScale(from.transform_.localScale());
    to.components_.reserve(from.components_.size());
    for (const auto& c : from.components_) {
        const ComponentType* type = ComponentRegistry::Of(*c);
        if (!type) {
            Log::Error("Cannot copy an unregistered component on '" + from.name + "'");
            // Without a registered type there is no clone function, so this component is left out
            // and the rest of the tree is still copied.
            continue;
        }
        std::unique_ptr<Component> copy = type->clone(*c);
        copy->owner_ = &to;
        g_map.emplace_back(c.get(), copy.get());
        g_copies.push_back(copy.get());
        to.components_.push_back(std::move(copy));
    }
    to.children_.reserve(from.children_.size());
    for (const auto& child : from.children_) {
        auto copy = std::make_unique<GameObject>(child->name);
        copy->parent_ = &to;
        CopyTree(*child, *copy);
        to.children_.push_back(std::move(copy));
    }
}

std::unique_ptr<GameObject> TemplateCloner::Clone(const GameObject& original) {
    g_map.clear();
    g_copies.clear();
    auto root = std::make_unique<GameObject>(original.name);
    CopyTree(original, *root);
    std::sort(g_map.begin(), g_map.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    RemapVisitor remap(g_map);
    // Remapping waits for the whole tree, because a component may refer to an object that is
    // copied later than itself.
    for (Component* c : g_copies) c->visit(remap);
    return root;
}

}  // namespace qm
