#pragma once
// Component types by name, for content files and template copies. Each component type registers
// once, in its .cpp:
//   QM_REGISTER_COMPONENT(Actor);
//   QM_REGISTER_COMPONENT_ORDER(ActorManager, -100);   // ticks before order 0
// Registration needs a default constructor and a copy constructor (copies carry every field;
// references are re-pointed afterwards through visit).
//
// Execution order: every tick pass (physics ticks, ticks, late ticks) runs components by their
// type's order, lowest first (managers before the actors they drive), and within one order in
// the order they were enabled. Unregistered types have order 0. Content may override a type's
// order (content/ExecutionOrder.json); the order is read each time a component is enabled.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/Component.h"

namespace qm {

struct ComponentType {
    std::string name;
    std::unique_ptr<Component> (*create)();
    std::unique_ptr<Component> (*clone)(const Component&);
    int classOrder = 0;       // as registered
    int executionOrder = 0;   // in effect: the class order or content's override
};

class ComponentRegistry {
public:
    template <class T>
    static bool Register(std::string_view name, int executionOrder = 0) {
        Add(typeid(T), ComponentType{std::string(name), [] { return std::unique_ptr<Component>(new T()); },
                                     [](const Component& c) {
                                         return std::unique_ptr<Component>(new T(static_cast<const T&>(c)));
                                     },
                                     executionOrder, executionOrder});
        return true;
    }
    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Of(const Component& c);
    static std::vector<std::string> Names();

    // The order a component ticks in (0 for unregistered types).
    static int ExecutionOrderOf(const Component& c);
    // Content's override of a type's order; false for an unknown type name.
    static bool SetExecutionOrder(std::string_view name, int order);
    // Every type back to its class order.
    static void ResetExecutionOrders();

private:
    static void Add(std::type_index type, ComponentType info);
};

// The registered name of a component's type ("" when unregistered).
std::string_view TypeNameOf(const Component& c);

}  // namespace qm

#define QM_REGISTER_COMPONENT_NAMED(T, NAME) \
    [[maybe_unused]] static const bool qm_registered_##T = ::qm::ComponentRegistry::Register<T>(NAME)
#define QM_REGISTER_COMPONENT(T) QM_REGISTER_COMPONENT_NAMED(T, #T)
#define QM_REGISTER_COMPONENT_ORDER(T, ORDER) \
    [[maybe_unused]] static const bool qm_registered_##T = ::qm::ComponentRegistry::Register<T>(#T, ORDER)
