#pragma once
// dynamic_cast for components at the price of a table read. The engine and the logic are separate
// shared libraries, so the C++ runtime compares type names by string at every step of a cast's
// walk up the class tree; a lookup that misses (most of them: GetComponent over an object's
// components, FindObjectsOfType over a scene, the UI layout over every widget) paid several
// strcmp calls per component. Instead, each component's most-derived type gets a small number the
// first time it is asked about, and each target type keeps, per such number, what dynamic_cast
// answered the first time: no match, or the offset from the Component to the T inside it (fixed
// for a most-derived type, multiple bases and cross-casts included). Answers are the same as
// dynamic_cast's. A table is sized for every registered type when first needed, so it grows only
// for a type numbered beyond them. One thread, like the scene.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace qm {

class Component;

// The source type C (Component or a class derived from it, const or not) is a template parameter
// also so this header needs no complete Component: GameObject.h includes it before Component is
// defined.
class ComponentCast {
public:
    // The same as dynamic_cast<T*>(c), null for null.
    template <class T, class C> static T* To(C* c) {
        static_assert(std::is_base_of_v<Component, std::remove_const_t<C>>, "casts start from a component");
        static_assert(std::is_const_v<T> || !std::is_const_v<C>, "a cast keeps const");
        using U = std::remove_cv_t<T>;
        using From = std::conditional_t<std::is_const_v<C>, const Component, Component>;
        if constexpr (std::is_base_of_v<U, std::remove_const_t<C>>) {
            return c;  // to the source's own type or one of its bases: a plain upcast
        } else {
            if (!c) return nullptr;
            From* component = c;
            auto* from = const_cast<Component*>(component);
            const uint32_t type = TypeOf(*component);
            const std::vector<int32_t>& verdicts = Verdicts<U>();
            if (type >= verdicts.size() || verdicts[type] == kUnknown) return Learn<U>(from, type);
            const int32_t offset = verdicts[type];
            if (offset == kNoMatch) return nullptr;
            return reinterpret_cast<U*>(reinterpret_cast<char*>(from) + offset);
        }
    }

    // The small number of a component's most-derived type (dense from 0, the same for every
    // component of that type).
    template <class C> static uint32_t TypeOf(const C& c) {
        return c.typeIndex_ != C::kNoTypeIndex ? c.typeIndex_ : Assign(c);
    }
    // How many most-derived types have been numbered so far.
    static uint32_t TypeCount();

private:
    static constexpr int32_t kUnknown = INT32_MIN;
    static constexpr int32_t kNoMatch = INT32_MIN + 1;

    static uint32_t Assign(const Component& c);
    // A table's length once it must hold `type`: room for every registered component type at
    // once, so a type first cast mid-battle (a trigger meeting a new kind of object) finds its
    // slot without the table growing.
    static size_t TableSize(uint32_t type);
    // A variable template, not a function's static: constant-initialised, so reading it checks no
    // guard on every cast (GetComponent casts each component it passes over).
    template <class U> static inline std::vector<int32_t> verdicts_;
    template <class U> static std::vector<int32_t>& Verdicts() { return verdicts_<U>; }
    template <class U, class C> [[gnu::noinline]] static U* Learn(C* c, uint32_t type) {
        U* t = dynamic_cast<U*>(c);
        std::vector<int32_t>& verdicts = Verdicts<U>();
        if (type >= verdicts.size()) verdicts.resize(TableSize(type), kUnknown);
        verdicts[type] = t ? static_cast<int32_t>(reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c)) : kNoMatch;
        return t;
    }
};

}  // namespace qm
