#pragma once
// The record handed to OnCollisionEnter: the other collider and up to four contact points.
#include <array>

#include "engine/physics/ContactPoint.h"

namespace qm {

class GameObject;

struct Collision {
    static constexpr int kMaxContacts = 4;
    Collider* collider = nullptr;  // the other collider
    Vec3 relativeVelocity{0.f};    // other's velocity minus this one's
    int contactCount = 0;
    std::array<ContactPoint, kMaxContacts> contacts{};

    GameObject* gameObject() const;  // the other collider's object
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

}  // namespace qm
