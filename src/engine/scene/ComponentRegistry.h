#pragma once
// Component types by name, for content files and template copies. Each component type registers
// once, in its .cpp:
//   QM_REGISTER_COMPONENT(Actor);
// Registration needs a default constructor and a copy constructor (copies carry every field;
// references are re-pointed afterwards through visit).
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
};

class ComponentRegistry {
public:
    template <class T>
    static bool Register(std::string_view name) {
        Add(typeid(T), ComponentType{std::string(name), [] { return std::unique_ptr<Component>(new T()); },
                                     [](const Component& c) {
                                         return std::unique_ptr<Component>(new T(static_cast<const T&>(c)));
                                     }});
        return true;
    }
    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Of(const Component& c);
    static std::vector<std::string> Names();

private:
    static void Add(std::type_index type, ComponentType info);
};

// The registered name of a component's type ("" when unregistered).
std::string_view TypeNameOf(const Component& c);

}  // namespace qm

#define QM_REGISTER_COMPONENT_NAMED(T, NAME) \
    [[maybe_unused]] static const bool qm_registered_##T = ::qm::ComponentRegistry::Register<T>(NAME)
#define QM_REGISTER_COMPONENT(T) QM_REGISTER_COMPONENT_NAMED(T, #T)
