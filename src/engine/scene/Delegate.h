#pragma once
// Single-subscriber callback bound to an object and one of its member functions.
// Assigning replaces the subscriber; raising an unset delegate does nothing; Remove clears it only
// if it still holds that very handler; a subscriber that was destroyed reads as unset.
//
//   Delegate<void(Actor*)> DieEventHandler;
//   actor.DieEventHandler.Set(this, &ActorManager::OnActorDie);
//   DieEventHandler.Invoke(this);
#include <cstring>
#include <type_traits>

#include "engine/scene/Object.h"

namespace qm {

template <class Sig>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;

    template <class C>
    static Delegate Bind(C* target, R (C::*method)(Args...)) {
        static_assert(std::is_base_of_v<Object, C>, "delegate targets are engine objects");
        Delegate d;
        if (!target) return d;
        d.target_ = target;
        d.slot_ = static_cast<const Object*>(target)->Slot();
        d.gen_ = static_cast<const Object*>(target)->Generation();
        static_assert(sizeof(method) <= sizeof(d.method_), "member pointer too large");
        std::memcpy(d.method_, &method, sizeof(method));
        d.call_ = [](void* t, const unsigned char* m, Args... args) -> R {
            R (C::*fn)(Args...);
            std::memcpy(&fn, m, sizeof(fn));
            return (static_cast<C*>(t)->*fn)(std::forward<Args>(args)...);
        };
        return d;
    }

    template <class C>
    void Set(C* target, R (C::*method)(Args...)) { *this = Bind(target, method); }
    void Clear() { *this = Delegate(); }

    // Clears the delegate if it still holds this handler; another handler stays.
    template <class C>
    void Remove(C* target, R (C::*method)(Args...)) {
        if (*this == Bind(target, method)) Clear();
    }

    bool IsSet() const { return call_ && ObjectRegistry::Alive(slot_, gen_); }
    explicit operator bool() const { return IsSet(); }

    R Invoke(Args... args) const {
        if (!IsSet()) {
            if constexpr (std::is_void_v<R>) return;
            else return R{};
        }
        return call_(target_, method_, std::forward<Args>(args)...);
    }
    R operator()(Args... args) const { return Invoke(std::forward<Args>(args)...); }

    bool operator==(const Delegate& o) const {
        return call_ == o.call_ && target_ == o.target_ && gen_ == o.gen_ &&
               std::memcmp(method_, o.method_, sizeof(method_)) == 0;
    }

private:
    void* target_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
    unsigned char method_[2 * sizeof(void*)] = {};
    R (*call_)(void*, const unsigned char*, Args...) = nullptr;
};

}  // namespace qm
