/*
 * Keeps a table of component methods registered by name and calls them on targets set up in
 * content. Register fills the table through Add, and Find picks the entry whose class test accepts
 * a given component. Invoke tries the target first, then the components of its object in order,
 * and stops at the first match.
 */
#include "engine/ui/SceneAction.h"

#include <map>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace qm {
namespace {
// Method name -> the registrations of that name, one per class.
template <class Entry>
std::multimap<std::string, Entry, std::less<>>& Table() {
    // Built on first use, so registrations made by static initialisers in other source files work
    // in whatever order those run.
    static std::multimap<std::string, Entry, std::less<>> table;
    return table;
}
}  // namespace

void SceneAction::visit(FieldVisitor& v) {
    v.Ref("target", target);
    v.Field("method", method);
}

void SceneAction::Add(std::string method, Entry entry) { Table<Entry>().emplace(std::move(method), std::move(entry)); }

const SceneAction::Entry* SceneAction::Find(Component& target, std::string_view method) {
    auto [first, last] = Table<Entry>().equal_range(method);
    // Unrelated classes may register the same method name, so the name alone does not decide;
    // among entries that fit, the first added wins.
    for (auto it = first; it != last; ++it)
        if (it->second.fits(target)) return &it->second;
    return nullptr;
}

void SceneAction::Invoke(std::string_view owner) const {
    Component* c = target.Get();
    if (!c) {
        Log::Warning("'" + std::string(owner) + "': scene action '" + method + "' has no target");
        return;
    }
    if (const Entry* e = Find(*c, method)) {
        e->call(*c);
        return;
    }
    // A reference without a type lands on the object's first component: take the one that has it.
    for (const auto& other : c->gameObject().components()) {
        if (const Entry* e = Find(*other, method)) {
            e->call(*other);
            return;
        }
    }
    Log::Warning("'" + std::string(owner) + "': no scene action '" + method + "' on " + std::string(TypeNameOf(*c)));
}

void SceneAction::InvokeAll(const std::vector<SceneAction>& actions, std::string_view owner) {
    for (const SceneAction& a : actions) a.Invoke(owner);
}

}  // namespace qm
