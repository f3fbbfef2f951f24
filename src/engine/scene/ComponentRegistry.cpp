/*
 * Keeps one table of component types that serves three lookups: by registered name, by C++ type,
 * and by ComponentCast's type number. Add fills the first two, and Of fills the third as
 * components are asked about. The type and number tables hold pointers into the name table, whose
 * entries stay at their addresses when it rehashes and are not erased here. An order changed by
 * name is therefore seen at once through a component's type.
 */
#include "engine/scene/ComponentRegistry.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/ComponentCast.h"

namespace qm {
namespace {
struct Tables {
    std::unordered_map<std::string, ComponentType> byName;
    std::unordered_map<std::type_index, const ComponentType*> byType;
    // By ComponentCast's type number, filled on first use: hashing a type_index hashes its name,
    // too dear for every enable and every copy.
    struct Known {
        bool resolved = false;
        const ComponentType* type = nullptr;
    };
    std::vector<Known> byNumber;
};
// Built on first call, because registrations run from static initialisers in other source files,
// whose order across files is not fixed.
Tables& T() {
    static Tables tables;
    return tables;
}
}  // namespace

// The first registration of a name stays; a second one is logged and dropped, along with its type.
void ComponentRegistry::Add(std::type_index type, ComponentType info) {
    auto& t = T();
    if (t.byName.count(info.name)) {
        Log::Error("Component type registered twice: " + info.name);
        return;
    }
    const std::string name = info.name;
    auto [it, inserted] = t.byName.emplace(name, std::move(info));
    t.byType[type] = &it->second;
    t.byNumber.clear();  // a type seen before it registered is looked up again
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto& t = T();
    auto it = t.byName.find(std::string(name));
    return it == t.byName.end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::Of(const Component& c) {
    auto& t = T();
    const uint32_t number = ComponentCast::TypeOf(c);
    if (number < t.byNumber.size() && t.byNumber[number].resolved) return t.byNumber[number].type;
    auto it = t.byType.find(std::type_index(typeid(c)));
    const ComponentType* type = it == t.byType.end() ? nullptr : it->second;
    // Room for every registered type at once, like ComponentCast's tables.
    if (number >= t.byNumber.size()) t.byNumber.resize(std::max<size_t>(number + 1, t.byName.size()));
    // A null type is stored as resolved too, so an unregistered type costs one hash lookup until
    // the next Add. With 40 types registered, number 5 makes 40 slots and number 45 makes 46.
    t.byNumber[number] = {true, type};
    return type;
}

int ComponentRegistry::ExecutionOrderOf(const Component& c) {
    const ComponentType* t = Of(c);
    return t ? t->executionOrder : 0;
}

unsigned ComponentRegistry::TickHooksOf(const Component& c) {
    const ComponentType* t = Of(c);
    return t ? t->tickHooks : kAllTickHooks;
}

// Components already enabled keep the order they were listed with until enabled again.
bool ComponentRegistry::SetExecutionOrder(std::string_view name, int order) {
    auto& t = T();
    auto it = t.byName.find(std::string(name));
    if (it == t.byName.end()) return false;
    it->second.executionOrder = order;
    return true;
}

void ComponentRegistry::ResetExecutionOrders() {
    for (auto& [name, type] : T().byName) type.executionOrder = type.classOrder;
}

size_t ComponentRegistry::Count() { return T().byName.size(); }

// Sorted because the hash map's own order is unspecified.
std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> names;
    for (const auto& [name, type] : T().byName) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

// The view points into the registry's own string, so it outlives the component.
std::string_view TypeNameOf(const Component& c) {
    const ComponentType* t = ComponentRegistry::Of(c);
    return t ? std::string_view(t->name) : std::string_view();
}

}  // namespace qm
