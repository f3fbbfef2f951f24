#pragma once
// Non-owning reference to a scene object or component. Reads as empty once the target is
// destroyed; the logic relies on "empty" meaning "destroyed".
#include <cstddef>
#include <type_traits>

#include "engine/scene/Object.h"

namespace qm {

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) { Reset(other.Get()); }

    T* Get() const { return ptr_ && ObjectRegistry::Alive(slot_, gen_) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    void Reset(T* target = nullptr) {
        ptr_ = target;
        slot_ = target ? static_cast<const Object*>(target)->Slot() : 0;
        gen_ = target ? static_cast<const Object*>(target)->Generation() : 0;
    }

    // Same target (two empties compare equal, as two destroyed references do in the engine).
    template <class U>
    bool operator==(const Handle<U>& o) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(o.Get());
    }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    T* ptr_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

}  // namespace qm
