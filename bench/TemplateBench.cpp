// Templates: instantiating a 20-object template (the figure to watch: at most 20 us), the bare
// deep copy behind it, and reading the template from its JSON text.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/TemplateCloner.h"
#include "engine/scene/World.h"

namespace {
using namespace qm;

// Field mix of a typical actor part: numbers, a name, a vector, a list, references.
class BenchStats : public Component {
public:
    int hp = 10;
    float speed = 1.f;
    std::string label = "part";
    Vec3 offset{0.f};
    std::vector<int> levels;
    // Part's JSON sets hp, label and levels but not speed or offset, so a field added here is not
    // in the text being read until Part writes it too.
    void visit(FieldVisitor& v) override {
        v.Field("hp", hp);
        v.Field("speed", speed);
        v.Field("label", label);
        v.Field("offset", offset);
        v.List("levels", levels);
    }
};
QM_REGISTER_COMPONENT(BenchStats);

class BenchLinks : public Component {
public:
    Handle<GameObject> target;
    Handle<BenchStats> stats;
    void visit(FieldVisitor& v) override {
        v.Ref("target", target);
        v.Ref("stats", stats);
    }
};
QM_REGISTER_COMPONENT(BenchLinks);

// Writes one object with both components. nlohmann reads a brace list as an object when each item
// is a pair starting with a string, and as an array otherwise, so {1, 2, 3} stays a list. The two
// references are written in different forms: target as a bare string, stats as an object with a
// path.
nlohmann::json Part(const std::string& name, const std::string& target) {
    return {{"name", name},
            {"position", {0, 1, 0}},
            {"components",
             {{{"type", "BenchStats"}, {"hp", 5}, {"label", name}, {"levels", {1, 2, 3}}},
              {{"type", "BenchLinks"}, {"target", target}, {"stats", {{"path", "."}}}}}}};
}

// A root with four limbs of four parts in a chain, plus three loose children: 20 objects,
// 40 components, references across the tree.
std::string TwentyObjectTemplate() {
    nlohmann::json root = Part("Monster", "Limb3/P1/P2/P3");
    for (int limb = 0; limb < 4; ++limb) {
        const std::string l = "Limb" + std::to_string(limb);
        nlohmann::json p3 = Part("P3", l);
        nlohmann::json p2 = Part("P2", ".");
        // Built from the innermost part outwards, because json assignment copies: a change to p3
        // after p2 has taken it would not reach the tree.
        p2["children"] = nlohmann::json::array({p3});
        nlohmann::json p1 = Part("P1", ".");
        p1["children"] = nlohmann::json::array({p2});
        nlohmann::json top = Part(l, l + "/P1/P2/P3");
        top["children"] = nlohmann::json::array({p1});
        // The first push_back turns the missing "children" value from null into an array.
        root["children"].push_back(top);
    }
    for (int i = 0; i < 3; ++i) root["children"].push_back(Part("Loose" + std::to_string(i), "Limb0/P1"));
    return root.dump();
}

int CountObjects(const GameObject& o) {
    int n = 1;
    for (const auto& c : o.children()) n += CountObjects(*c);
    return n;
}

GameObject& LoadTemplate() {
    GameObject* t = ContentLoader::ReadTemplate("Monster", TwentyObjectTemplate(), "bench template");
    // Checked at run time even in release builds, since a template of another size would make the
    // timings incomparable.
    if (!t || CountObjects(*t) != 20) std::abort();
    return *t;
}

void BM_InstantiateTwentyObjectTemplate(benchmark::State& state) {
    World world;
    GameObject& original = LoadTemplate();
    std::vector<GameObject*> live;
    // Room for a full batch up front, so push_back never reallocates inside the timed loop.
    live.reserve(256);
    for (auto _ : state) {
        live.push_back(&world.Instantiate(original));
        // Copies are destroyed 256 at a time (5,120 objects) with the clock stopped, which bounds
        // the world's size and spreads the cost of pausing over 256 iterations.
        if (live.size() == 256) {
            state.PauseTiming();
            for (GameObject* o : live) world.DestroyImmediate(o);
            live.clear();
            world.Step(0.f);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_InstantiateTwentyObjectTemplate)->Unit(benchmark::kMicrosecond);

void BM_CloneTwentyObjectTemplate(benchmark::State& state) {
    World world;
    GameObject& original = LoadTemplate();
    // The returned temporary ends within the iteration, so any destructor it has is timed as well.
    for (auto _ : state) benchmark::DoNotOptimize(TemplateCloner::Clone(original));
}
BENCHMARK(BM_CloneTwentyObjectTemplate)->Unit(benchmark::kMicrosecond);

void BM_ReadTwentyObjectTemplate(benchmark::State& state) {
    World world;
    // Built once before the loop, so composing and dumping the JSON is not timed.
    const std::string text = TwentyObjectTemplate();
    for (auto _ : state) benchmark::DoNotOptimize(ContentLoader::ReadTemplate("Monster", text, "bench template"));
}
BENCHMARK(BM_ReadTwentyObjectTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
