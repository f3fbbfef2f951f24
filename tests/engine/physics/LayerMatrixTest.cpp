/*
 * Places objects on chosen layers where they overlap or run into each other, runs fixed steps and
 * reads from the recorded hooks which pairs took notice of each other. The rules come from a
 * CollisionMatrix component read as content or from SetLayersMeet calls. Hooks fire during steps,
 * so a change of layer or rule is followed by Steps before the events are checked. Ray casts go by
 * their own mask instead, and a table of faulty components checks that the loader rejects such
 * content whole.
 */
#include <gtest/gtest.h>

#include "engine/content/ContentLoader.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsFixture.h"

namespace qm::test {
namespace {

using Events = std::vector<std::string>;

constexpr int kMonsters = 9, kShots = 10, kWalls = 12;

class LayerMatrixTest : public PhysicsTest {
protected:
    // The scene's matrix as content would give it: shots meet monsters only.
    void LoadMatrix() {
        // The single rule is for layer 10 and names 9, so 10 meets neither itself nor 12. Layers 9
        // and 12 have no rule of their own.
        GameObject* t = ContentLoader::ReadTemplate("Physics", R"({"components": [
            {"type": "CollisionMatrix", "layers": [{"layer": 10, "meets": [9]}]}]})", "Physics.json");
        ASSERT_NE(t, nullptr);
        settings = &world.Instantiate(*t);
    }
    GameObject* settings = nullptr;
};

TEST_F(LayerMatrixTest, ShotsPairOnlyWithTheLayersTheirRuleNames) {
    LoadMatrix();
    GameObject& monster = Box("monster", {0, 0, 0}, {2, 2, 2}, kMonsters);
    Box("wall", {0, 0, 0}, {2, 2, 2}, kWalls);
    // Both shots lie inside the monster and the wall and overlap each other, so a pair missing
    // from the events is due to the matrix and not to distance.
    GameObject& a = Shot("a", {0, 0, 0}, 0.5f, {0, 0, 0}, kShots);
    GameObject& b = Shot("b", {0.1f, 0, 0}, 0.5f, {0, 0, 0}, kShots);
    Steps(1);
    EXPECT_EQ(Probe(a).events, (Events{"enter:monster"}));
    EXPECT_EQ(Probe(b).events, (Events{"enter:monster"}));
    EXPECT_EQ(Probe(monster).Count("enter:"), 2);
    EXPECT_EQ(physics().TriggerOverlapCount(), 2);
    EXPECT_TRUE(physics().layerMatrix().Meets(kShots, kMonsters));
    EXPECT_FALSE(physics().layerMatrix().Meets(kShots, kShots));
    // Asked with the wall first: the rule of layer 10 holds in both directions.
    EXPECT_FALSE(physics().layerMatrix().Meets(kWalls, kShots));
    EXPECT_TRUE(physics().layerMatrix().Meets(kWalls, kMonsters));  // layers without a rule meet all
    // Gone with its component: every layer meets every layer again.
    world.DestroyImmediate(settings);
    Steps(1);
    // Events pile up over both steps: one enter for the monster from before, then two new ones. A
    // fourth would mean that removing the matrix had restarted the monster overlap.
    EXPECT_EQ(Probe(a).Count("enter:"), 3);  // the wall and the other shot
    // Each of the two shots overlaps the monster and the wall, which makes 4, and the shots
    // overlap each other, which makes 5.
    EXPECT_EQ(physics().TriggerOverlapCount(), 5);
}

TEST_F(LayerMatrixTest, LayerAndMatrixChangesAtRunTimeTakeEffectAtTheNextStep) {
    LoadMatrix();
    GameObject& box = Box("box", {0, 0, 0}, {2, 2, 2}, kWalls);
    GameObject& shot = Shot("shot", {0, 0, 0}, 0.5f, {0, 0, 0}, kShots);
    Steps(1);
    EXPECT_TRUE(Probe(shot).events.empty());
    box.layer = kMonsters;
    Steps(1);
    EXPECT_EQ(Probe(shot).events, (Events{"enter:box"}));
    physics().SetLayersMeet(kShots, kMonsters, false);
    // The second step shows that the exit is reported once, and that no stay follows it.
    Steps(2);
    EXPECT_EQ(Probe(shot).events, (Events{"enter:box", "exit:box"}));
    physics().SetLayersMeet(kShots, 40, true);
    EXPECT_TRUE(log.ContainsSubstring("SetLayersMeet: layers 10 and 40 must be in 0..31"));
}

TEST_F(LayerMatrixTest, SolidsThatDoNotMeetPassThroughEachOther) {
    Box("wall", {3, 0, 0}, {1, 6, 6}, kWalls);
    physics().SetLayersMeet(3, kWalls, false);
    GameObject& ball = Ball("ball", {0, 0, 0}, 0.5f, false);
    ball.layer = 3;
    ball.GetComponent<PhysicsBody>()->SetVelocity({10, 0, 0});
    // 50 steps of 0.02 s at speed 10 cover 10 units. The wall spans x = 2.5 to 3.5, so a blocked
    // ball of radius 0.5 would have halted near x = 2.
    Steps(50);
    EXPECT_TRUE(Probe(ball).events.empty());
    EXPECT_NEAR(ball.transform().position().x, 10.f, 1e-3f);
}

TEST_F(LayerMatrixTest, RayCastsKeepTheirOwnLayerMask) {
    Box("wall", {3, 0, 0}, {1, 4, 4}, kWalls);
    for (int layer = 0; layer < LayerMatrix::kLayers; ++layer) physics().SetLayersMeet(kWalls, layer, false);
    Steps(1);
    RaycastHit hit;
    // 4096 is 1 << 12, the bit of kWalls. The wall's layer now meets no layer at all, yet the ray
    // still finds it; the inverted mask below misses it.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, PhysicsWorld::kUnlimited, 4096u));
    EXPECT_EQ(hit.collider->gameObject().name, "wall");
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, PhysicsWorld::kUnlimited, ~4096u));
}

struct BadContent {
    const char* label;
    const char* components;
    const char* field;
    const char* problem;
};

TEST_F(LayerMatrixTest, BadLayersAndSizesFailTheContentNamingTheField) {
    const BadContent cases[] = {
        {"rule layer", R"({"type": "CollisionMatrix", "layers": [{"layer": 40, "meets": [1]}]})",
         "CollisionMatrix.layers[0].layer", "layer 40 out of range 0..31"},
        {"met layer", R"({"type": "CollisionMatrix", "layers": [{"layer": 3}, {"layer": 4, "meets": [2, -1]}]})",
         "CollisionMatrix.layers[1].meets", "layer -1 out of range 0..31"},
        {"two rules", R"({"type": "CollisionMatrix", "layers": [{"layer": 3}, {"layer": 3, "meets": [2]}]})",
         "CollisionMatrix.layers", "layer 3 has more than one rule"},
        {"sphere", R"({"type": "SphereCollider", "radius": -1})", "SphereCollider.radius", "must be above 0, got -1"},
        {"box", R"({"type": "BoxCollider", "size": [1, 0, 1]})", "BoxCollider.size", "must be above 0, got 0"},
        {"capsule", R"({"type": "CapsuleCollider", "height": -2})", "CapsuleCollider.height",
         "must be 0 or more, got -2"},
        {"cylinder", R"({"type": "CylinderCollider", "radius": 0.5, "height": -0.5})", "CylinderCollider.height",
         "must be above 0, got -0.5"},
    };
    for (const BadContent& c : cases) {
        SCOPED_TRACE(c.label);
        log.Clear();
        // The component sits in a child named Part, so the expected error must give the path
        // 'Bad/Part' and not just the root.
        const std::string text = std::string(R"({"children": [{"name": "Part", "components": [)") + c.components + "]}]}";
        EXPECT_EQ(ContentLoader::ReadTemplate("Bad", text, "Bad.json"), nullptr);
        // The log is cleared for each case, so this counts one case's errors, and it must hold
        // before the last line is read below.
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(log.Lines().back().text, std::string("Cannot load Bad.json: object 'Bad/Part', field '") + c.field +
                                               "': " + c.problem);
        EXPECT_EQ(world.templates().Find("Bad"), nullptr);
    }
    EXPECT_EQ(world.ObjectCount(), 0);
    EXPECT_EQ(physics().ColliderCount(), 0);
}

}  // namespace
}  // namespace qm::test
