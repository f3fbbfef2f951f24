#pragma once
// Components with one field of every content kind, for the loader tests.
#include <string>
#include <vector>

#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Component.h"

namespace qm::test {

enum class Faction { Hero, Monster, Neutral };

struct PoolEntry {
    TemplateRef _prefab;
    int _poolCount = 1;
    void visit(FieldVisitor& v) {
        v.Template("_prefab", _prefab);
        v.Field("_poolCount", _poolCount);
    }
};

class TestStats : public Component {
public:
    bool flag = false;
    int count = 0;
    float speed = 1.f;
    std::string label;
    Vec3 offset{0.f};
    Color tint;
    Faction faction = Faction::Hero;
    std::vector<int> waves;
    std::vector<PoolEntry> pool;
    TemplateRef spawn;
    void visit(FieldVisitor& v) override;
};

class TestLinks : public Component {
public:
    Handle<GameObject> target;
    Handle<TestStats> stats;
    std::vector<Handle<GameObject>> points;
    void visit(FieldVisitor& v) override;
};

// Records its hooks as "<id>.<hook>" in Events(). Its `type` field clashes with the loader's key.
class TestProbe : public Component {
public:
    std::string id = "probe";
    std::string type = "plain";
    static std::vector<std::string>& Events();
    void visit(FieldVisitor& v) override;
    void OnCreate() override { Events().push_back(id + ".create"); }
    void OnEnable() override { Events().push_back(id + ".enable"); }
    void OnDestroy() override { Events().push_back(id + ".destroy"); }
};

// Kept across scene loads like a persistent manager: the first copy moves itself to the
// persistent scene, later copies destroy their object while they are created.
class TestKeeper : public Component {
public:
    static Handle<TestKeeper>& Instance();
    void OnCreate() override;
};

}  // namespace qm::test
