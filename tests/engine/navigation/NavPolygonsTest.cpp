/*
 * Checks how hand-made NavPolygons become a nav mesh: linking, paths, refusal of broken shapes,
 * and loading from JSON. Vertices and index lists go into a component, NavigationWorld builds from
 * the components in its world, and FindPath or SamplePosition then query the result. Bad input
 * must leave no mesh at all and a log line naming the polygon at fault. Tests that try several
 * meshes make a new World for each one, so that earlier polygons cannot join in.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/navigation/NavPolygons.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/navigation/PathFollower.h"
#include "support/TestWorld.h"

namespace qm::test {
namespace {

// Distance on the ground plane; height is ignored.
float Flat(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

using Polygons = std::vector<std::vector<int>>;

// An L of three 2 x 2 squares: (0..2, 0..2), (2..4, 0..2) and (2..4, 2..4).
const std::vector<Vec3> kL = {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {0, 0, 2}, {2, 0, 2}, {4, 0, 2}, {2, 0, 4}, {4, 0, 4}};
// Indices into kL. The first two squares share edge 1-4 and the last two share edge 4-5, so vertex
// 4 at (2, 0, 2) is the L's inner corner.
const Polygons kLPolygons = {{0, 1, 4, 3}, {1, 2, 5, 4}, {4, 5, 7, 6}};

class NavPolygonsTest : public WorldTest {
protected:
    // The component belongs to the world, and the reference lets a test edit it later. Nothing is
    // built here.
    NavPolygons& Mesh(const std::vector<Vec3>& vertices, const Polygons& polygons) {
        auto& p = world.CreateObject("mesh").AddComponent<NavPolygons>();
        p.vertices = vertices;
        for (const auto& ix : polygons) p.polygons.push_back({ix});
        return p;
    }
    NavigationWorld& nav() { return world.GetSystem<NavigationWorld>(); }
};

TEST_F(NavPolygonsTest, LinkedPolygonsGiveAPathThatTurnsAtTheInnerCorner) {
    // Either winding, and shared edges by index or by place.
    std::vector<Vec3> split = kL;
    split.push_back({2, 0, 2});  // a second vertex at the inner corner, used by the last square
    // The three sets are one winding, the reverse winding, and the first winding with vertex 8 in
    // place of 4. In the last set, edges 4-5 and 8-5 have no common index pair and can only be
    // linked by position.
    for (const Polygons& polygons : {kLPolygons, Polygons{{3, 4, 1, 0}, {4, 5, 2, 1}, {6, 7, 5, 4}},
                                     Polygons{{0, 1, 4, 3}, {1, 2, 5, 4}, {8, 5, 7, 6}}}) {
        World w;
        LogCapture quiet;
        auto& p = w.CreateObject("mesh").AddComponent<NavPolygons>();
        p.vertices = split;
        for (const auto& ix : polygons) p.polygons.push_back({ix});
        NavigationWorld& n = w.GetSystem<NavigationWorld>();
        ASSERT_TRUE(n.Rebuild());
        std::vector<Vec3> corners;
        // The ends lie in the first and last squares, so a complete path has to cross both shared
        // edges and pass the inner corner.
        ASSERT_EQ(n.FindPath({1, 0, 1}, {3, 0, 3}, corners), NavigationWorld::PathStatus::Complete);
        ASSERT_EQ(corners.size(), 3u);
        EXPECT_LT(Flat(corners[0], {1, 0, 1}), 1e-3f);
        EXPECT_LT(Flat(corners[1], {2, 0, 2}), 1e-2f);
        EXPECT_LT(Flat(corners[2], {3, 0, 3}), 1e-3f);
        EXPECT_EQ(quiet.Count(LogLevel::Error), 0);
    }
}

TEST_F(NavPolygonsTest, UnlinkedIslandGivesAPartialPathAndAgentsWalkTheMesh) {
    std::vector<Vec3> v = kL;
    // These become vertices 8 to 11, a square from x 8 to 10. The L ends at x 4, so no edge is
    // shared and the island cannot be reached.
    for (const Vec3& c : {Vec3{8, 0, 0}, Vec3{10, 0, 0}, Vec3{10, 0, 2}, Vec3{8, 0, 2}}) v.push_back(c);
    Polygons polygons = kLPolygons;
    polygons.push_back({8, 9, 10, 11});
    Mesh(v, polygons);
    std::vector<Vec3> corners;
    // There is no Rebuild call before this, so the query itself must take the new polygons into
    // account.
    ASSERT_EQ(nav().FindPath({1, 0, 1}, {9, 0, 1}, corners), NavigationWorld::PathStatus::Partial);
    EXPECT_NEAR(corners.back().x, 4.f, 1e-2f);  // on the L's edge nearest the island

    GameObject& a = world.CreateObject("agent");
    a.transform().SetPosition({1, 0, 1});
    auto& f = a.AddComponent<PathFollower>();
    f.radius = 0.3f;
    f.SetDestination({3, 0, 3});
    ASSERT_TRUE(world.RunUntil([&] { return f.reachedDestination(); }, 300));
    // The agent may stop anywhere within its own end distance, so the limit is that distance plus
    // a small margin.
    EXPECT_LT(Flat(a.transform().position(), {3, 0, 3}), f.endReachedDistance + 0.05f);
}

struct BrokenCase {
    const char* name;
    Polygons polygons;
    const char* message;  // of the second polygon
};

TEST_F(NavPolygonsTest, BrokenPolygonsBuildNothingAndFailContent) {
    std::vector<Vec3> v = kL;
    // Vertex 8. In {1, 2, 5, 8} the diagonal from (2, 0) to (4, 2) has z 1.5 at x 3.5, but this
    // point has z 0.8. It lies on the same side as vertex 2, which dents the outline inwards.
    v.push_back({3.5f, 0, 0.8f});  // inside the second square, off its diagonal
    // The first polygon is valid in each case, so the message must name polygons[1]. In {0, 1, 2}
    // all points have z 0 and there is no area; {0, 1, 2, 5, 4} does have area, but vertex 1 lies
    // on the straight line from 0 to 2.
    const BrokenCase cases[] = {
        {"index out of range", {{0, 1, 4, 3}, {1, 2, 12}}, "vertex index 12 is out of range (there are 9 vertices)"},
        {"two vertices", {{0, 1, 4, 3}, {1, 2}}, "has 2 vertices; a polygon needs at least 3"},
        {"seven vertices", {{0, 1, 4, 3}, {0, 1, 2, 5, 7, 6, 3}}, "has 7 vertices; at most 6 are allowed"},
        {"not convex", {{0, 1, 4, 3}, {1, 2, 5, 8}}, "is not convex at vertex index 8"},
        {"in a line", {{0, 1, 4, 3}, {0, 1, 2}}, "has no area"},
        {"middle vertex in a line", {{0, 1, 4, 3}, {0, 1, 2, 5, 4}}, "is degenerate at vertex index 1: a repeated vertex or three in a line"},
        {"repeated vertex", {{0, 1, 4, 3}, {1, 2, 5, 5, 4}}, "is degenerate at vertex index 5: a repeated vertex or three in a line"},
        {"overlap", {{0, 1, 4, 3}, {0, 1, 4, 3}}, "overlaps polygons[0]"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // This world and its capture end with the block; the content check further down uses
            // the fixture's log.
            World w;
            LogCapture captured;
            auto& p = w.CreateObject("mesh").AddComponent<NavPolygons>();
            p.vertices = v;
            for (const auto& ix : c.polygons) p.polygons.push_back({ix});
            NavigationWorld& n = w.GetSystem<NavigationWorld>();
            EXPECT_FALSE(n.Rebuild());
            EXPECT_FALSE(n.HasNavMesh());
            EXPECT_TRUE(captured.ContainsSubstring(std::string("NavPolygons on 'mesh': polygons[1]: ") + c.message +
                                                   "; no nav mesh is built"));
        }
        // Writes the same vertices and indices as component JSON, so building from code and
        // loading content must give the same reason, each with its own prefix.
        std::ostringstream json;
        json << R"({"name": "Mesh", "components": [{"type": "NavPolygons", "vertices": [)";
        for (size_t i = 0; i < v.size(); ++i) json << (i ? "," : "") << "[" << v[i].x << "," << v[i].y << "," << v[i].z << "]";
        json << R"(], "polygons": [)";
        for (size_t i = 0; i < c.polygons.size(); ++i) {
            json << (i ? "," : "") << R"({"indices": [)";
            for (size_t j = 0; j < c.polygons[i].size(); ++j) json << (j ? "," : "") << c.polygons[i][j];
            json << "]}";
        }
        json << "]}]}";
        EXPECT_EQ(ContentLoader::ReadTemplate("Mesh", json.str(), "mesh.json"), nullptr);
        EXPECT_TRUE(log.ContainsSubstring(std::string("Cannot load mesh.json: object 'Mesh', field "
                                                       "'NavPolygons.polygons[1]': ") + c.message));
    }
}

TEST_F(NavPolygonsTest, EdgeSharedByThreePolygonsIsRefused) {
    const std::vector<Vec3> v = {{0, 0, 0}, {2, 0, 0}, {1, 0, 1}, {1, 0, -1}, {1, 0, 3}};
    // All three triangles use edge 0-1, which can join only two. The third also covers the first,
    // so the check below fixes which polygon is named but not the reason.
    Mesh(v, {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}});
    EXPECT_FALSE(nav().Rebuild());
    EXPECT_TRUE(log.ContainsSubstring("NavPolygons on 'mesh': polygons[2]:"));
}

TEST_F(NavPolygonsTest, ValidContentLoadsAndABrokenEditUnbuildsTheMesh) {
    GameObject* t = ContentLoader::ReadTemplate("Square", R"({"name": "Square", "components": [{"type": "NavPolygons",
        "vertices": [[0, 0, 0], [4, 0, 0], [4, 0, 4], [0, 0, 4]], "polygons": [{"indices": [0, 1, 2, 3]}]}]})",
                                                "square.json");
    ASSERT_NE(t, nullptr);
    // The template is only the source; the copy put into the world is what the build uses.
    GameObject& square = world.Instantiate(*t);
    ASSERT_TRUE(nav().Rebuild());
    Vec3 on;
    EXPECT_TRUE(nav().SamplePosition({2, 0, 2}, 0.1f, on));
    // Broken from code: the old mesh goes too, nothing half-built stays.
    square.GetComponent<NavPolygons>()->polygons[0].indices = {0, 1, 7};
    EXPECT_FALSE(nav().Rebuild());
    EXPECT_FALSE(nav().HasNavMesh());
    std::vector<Vec3> corners;
    EXPECT_EQ(nav().FindPath({1, 0, 1}, {3, 0, 3}, corners), NavigationWorld::PathStatus::NoNavMesh);
}

TEST_F(NavPolygonsTest, BattleMeshReadFromItsJsonKeepsAgentsOffTheObstacles) {
    // The JSON is looked up beside this source file, using the path it was compiled with.
    std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "battle_navmesh.json");
    std::stringstream text;
    text << in.rdbuf();
    auto& p = world.CreateObject("battle").AddComponent<NavPolygons>();
    std::string error;
    ASSERT_TRUE(p.ReadJson(text.str(), error)) << error;
    EXPECT_EQ(p.vertices.size(), 144u);
    EXPECT_EQ(p.polygons.size(), 97u);
    ASSERT_TRUE(nav().Rebuild());
    Vec3 on;
    EXPECT_FALSE(nav().SamplePosition({15, 0, 0}, 0.5f, on));  // inside the grown footprint at 0 degrees
    std::vector<Vec3> corners;
    // The straight line between these points runs through the obstacle centred at x 15, so a valid
    // path needs at least one corner between its ends.
    ASSERT_EQ(nav().FindPath({10, 0, 0}, {20, 0, 0}, corners), NavigationWorld::PathStatus::Complete);
    ASSERT_GE(corners.size(), 3u);
    for (size_t i = 1; i < corners.size(); ++i)
        for (float t = 0.f; t <= 1.f; t += 0.05f) {
            // Corners can all be clear while a leg cuts through the obstacle, so each leg is
            // sampled in steps of a twentieth. The forbidden square reaches 2.59 from the centre
            // on both axes.
            const Vec3 q = glm::mix(corners[i - 1], corners[i], t);
            EXPECT_FALSE(std::abs(q.x - 15.f) < 2.59f && std::abs(q.z) < 2.59f) << "leg " << i;
        }
}

TEST_F(NavPolygonsTest, ReadJsonRefusesOtherShapesAndKeepsTheFields) {
    auto& p = Mesh(kL, kLPolygons);
    // Cut-off text, a vertex with two numbers, a fractional index, and a missing "vertices" key.
    for (const char* text : {"{", R"({"vertices": [[0, 0]], "polygons": []})", R"({"vertices": [], "polygons": [[0, 1.5]]})",
                             R"({"polygons": []})"}) {
        std::string error;
        EXPECT_FALSE(p.ReadJson(text, error)) << text;
        EXPECT_FALSE(error.empty());
        // A refused read must not leave half of the new data behind: the L set up above has to
        // survive every attempt.
        EXPECT_EQ(p.vertices, kL);
        EXPECT_EQ(p.polygons.size(), kLPolygons.size());
    }
}

}  // namespace
}  // namespace qm::test
