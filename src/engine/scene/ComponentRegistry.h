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
// A pass lists only the types that override its hook (a registered type that has no Tick is never
// visited by the tick pass); unregistered types are listed in every pass.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/Component.h"

namespace qm {

// The tick passes, as bits of the hooks a type overrides.
enum TickHook : unsigned { kPhysicsTickHook = 1, kTickHook = 2, kLateTickHook = 4, kAllTickHooks = 7 };

// Whether T keeps Component's own (empty) hook; an override this code cannot see (private)
// counts as an override, so such a type is still called.
template <class T> constexpr bool kKeepsPhysicsTick =
    requires { requires std::is_same_v<decltype(&T::PhysicsTick), void (Component::*)()>; };
template <class T> constexpr bool kKeepsTick = requires { requires std::is_same_v<decltype(&T::Tick), void (Component::*)()>; };
template <class T> constexpr bool kKeepsLateTick =
    requires { requires std::is_same_v<decltype(&T::LateTick), void (Component::*)()>; };

template <class T> constexpr unsigned TickHooksOverriddenBy() {
    return (kKeepsPhysicsTick<T> ? 0u : kPhysicsTickHook) | (kKeepsTick<T> ? 0u : kTickHook) |
           (kKeepsLateTick<T> ? 0u : kLateTickHook);
}

struct ComponentType {
    std::string name;
    std::unique_ptr<Component> (*create)();
    std::unique_ptr<Component> (*clone)(const Component&);
    int classOrder = 0;       // as registered
    int executionOrder = 0;   // in effect: the class order or content's override
    unsigned tickHooks = kAllTickHooks;  // the passes that call this type (TickHook bits)
};

class ComponentRegistry {
public:
    template <class T>
    static bool Register(std::string_view name, int executionOrder = 0) {
        Add(typeid(T), ComponentType{std::string(name), [] { return std::unique_ptr<Component>(new T()); },
                                     [](const Component& c) {
                                         return std::unique_ptr<Component>(new T(static_cast<const T&>(c)));
                                     },
                                     executionOrder, executionOrder, TickHooksOverriddenBy<T>()});
        return true;
    }
    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Of(const Component& c);
    static std::vector<std::string> Names();
    // How many types are registered.
    static size_t Count();

    // The order a component ticks in (0 for unregistered types).
    static int ExecutionOrderOf(const Component& c);
    // The passes a component takes part in (every pass for unregistered types).
    static unsigned TickHooksOf(const Component& c);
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
