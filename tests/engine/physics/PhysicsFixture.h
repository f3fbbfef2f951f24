#pragma once
// Small scenes for the physics tests: static boxes, moving spheres and a probe that records hooks.
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace qm::test {

class ContactProbe : public Component {
public:
    std::vector<std::string> events;  // "enter:<other>", "stay:<other>", "exit:<other>", "hit:<other>"
    std::vector<Collision> collisions;
    void (*onEnter)(ContactProbe& self, Collider& other) = nullptr;

    void OnTriggerEnter(Collider& other) override {
        Record("enter:" + other.gameObject().name);
        if (onEnter) onEnter(*this, other);
    }
    void OnTriggerStay(Collider& other) override { Record("stay:" + other.gameObject().name); }
    void OnTriggerExit(Collider& other) override { Record("exit:" + other.gameObject().name); }
    void OnCollisionEnter(const Collision& c) override {
        Record("hit:" + c.gameObject()->name);
        collisions.push_back(c);
    }
    // Also records into `shared`, which outlives probes whose objects a hook destroys.
    std::vector<std::string>* shared = nullptr;
    void Record(const std::string& e) {
        events.push_back(e);
        if (shared) shared->push_back(e);
    }
    int Count(const std::string& prefix) const { return CountIn(events, prefix); }
    static int CountIn(const std::vector<std::string>& list, const std::string& prefix) {
        int n = 0;
        for (const auto& e : list) n += e.rfind(prefix, 0) == 0;
        return n;
    }
};

class PhysicsTest : public WorldTest {
protected:
    PhysicsWorld& physics() { return world.GetSystem<PhysicsWorld>(); }

    GameObject& Box(const std::string& name, const Vec3& pos, const Vec3& size, int layer = 0) {
        GameObject& o = world.CreateObject(name);
        o.layer = layer;
        o.transform().SetPosition(pos);
        o.AddComponent<BoxCollider>().size = size;
        o.AddComponent<ContactProbe>();
        return o;
    }

    // A sphere with a body; the collider is set up before it joins, as content would be.
    GameObject& Ball(const std::string& name, const Vec3& pos, float radius, bool trigger) {
        GameObject& o = world.CreateObject(name);
        o.SetActive(false);
        o.transform().SetPosition(pos);
        auto& s = o.AddComponent<SphereCollider>();
        s.radius = radius;
        s.isTrigger = trigger;
        o.AddComponent<PhysicsBody>();
        o.AddComponent<ContactProbe>();
        o.SetActive(true);
        return o;
    }

    // A trigger shot flying at `velocity`, on `layer`.
    GameObject& Shot(const std::string& name, const Vec3& pos, float radius, const Vec3& velocity, int layer = 0) {
        GameObject& o = Ball(name, pos, radius, true);
        o.layer = layer;
        o.GetComponent<PhysicsBody>()->SetVelocity(velocity);
        return o;
    }

    // An upright capsule on a kinematic body, standing at `pos` (the capsule's middle).
    GameObject& Mover(const std::string& name, const Vec3& pos, float radius = 0.5f, int layer = 0) {
        GameObject& o = world.CreateObject(name);
        o.SetActive(false);
        o.layer = layer;
        o.transform().SetPosition(pos);
        auto& c = o.AddComponent<CapsuleCollider>();
        c.radius = radius;
        c.height = 2.f;
        o.AddComponent<PhysicsBody>().isKinematic = true;
        o.AddComponent<ContactProbe>();
        o.SetActive(true);
        return o;
    }

    static ContactProbe& Probe(GameObject& o) { return *o.GetComponent<ContactProbe>(); }
    void Steps(int n) { world.RunFrames(n, world.time().fixedDeltaTime); }
};

}  // namespace qm::test
