/*
 * Lists the fields of the test components for the content reader and writer, and registers the
 * classes so that a "type" key in JSON can create them by name. The static event list and keeper
 * handle are shared by the whole test program, so tests clear them.
 */
#include "ContentTestComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace qm::test {

void TestStats::visit(FieldVisitor& v) {
    v.Field("flag", flag);
    v.Field("count", count);
    v.Field("speed", speed);
    v.Field("label", label);
    v.Field("offset", offset);
    v.Field("tint", tint);
    // The names stand in the order of the enum's values, because content may also give the
    // position.
    v.Enum("faction", faction, {"Hero", "Monster", "Neutral"});
    v.List("waves", waves);
    v.List("pool", pool);
    v.Template("spawn", spawn);
}

void TestLinks::visit(FieldVisitor& v) {
    v.Ref("target", target);
    v.Ref("stats", stats);
    v.List("points", points);
}

std::vector<std::string>& TestProbe::Events() {
    static std::vector<std::string> events;
    return events;
}

void TestProbe::visit(FieldVisitor& v) {
    v.Field("id", id);
    v.Field("type", type);
}

Handle<TestKeeper>& TestKeeper::Instance() {
    static Handle<TestKeeper> instance;
    return instance;
}

void TestKeeper::OnCreate() {
    // Without the return, the copy being destroyed would take over Instance().
    if (Instance() && Instance().Get() != this) {
        World::Current().DestroyImmediate(&gameObject());
        return;
    }
    Instance().Reset(this);
    World::Current().DontDestroyOnLoad(gameObject());
}

QM_REGISTER_COMPONENT(TestStats);
QM_REGISTER_COMPONENT(TestLinks);
QM_REGISTER_COMPONENT(TestProbe);
QM_REGISTER_COMPONENT(TestKeeper);

}  // namespace qm::test
