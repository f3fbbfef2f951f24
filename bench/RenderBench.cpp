// Frames of a crowded arena drawn at 540x960: 300 animated bodies, 200 live particles, ground
// sprites, a few world texts and the demo HUD, into an offscreen target, finished with glFinish so
// the software rasteriser's work is counted. Run under Xvfb (scripts or by hand):
//   LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x1024x24" ./bench_RenderBench
// Also counts heap allocations inside the renderer per frame (0 in the steady state).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/content/SceneManager.h"
#include "engine/ui/Text3D.h"
#include "frontend/FrontEnd.h"
#include "frontend/gl/RenderTarget.h"
#include "support/AllocationCounter.h"

namespace {

using namespace qm;

constexpr int kWidth = 540, kHeight = 960, kActors = 300, kEmitters = 4;

// Walks its object round a circle in the body's "Run" pose, so the crowd moves and animates.
class CircleWalker : public Component {
public:
    float radius = 4.f;
    float speed = 2.f;  // units per second; negative walks the other way
    float phase = 0.f;  // degrees round the circle at the start

    void OnStart() override {
        angle_ = glm::radians(phase);
        if (auto* body = GetComponent<SkinnedMeshRenderer>()) body->SetPoseState("Run");
    }
    void Tick() override {
        angle_ += speed / radius * Time::DeltaTime();
        transform().SetPosition(Vec3(std::sin(angle_), 0.f, std::cos(angle_)) * radius);
        transform().SetRotation(LookRotation(Vec3(std::cos(angle_), 0.f, -std::sin(angle_)) * (speed >= 0.f ? 1.f : -1.f)));
    }

private:
    float angle_ = 0.f;
};

struct Arena {
    std::unique_ptr<FrontEnd> frontEnd;
    std::unique_ptr<World> world;
    RenderTarget target;
    bool ok = false;

    Arena() {
        std::string error;
        WindowOptions options;
        options.visible = false;
        options.vsync = false;
        options.width = kWidth;
        options.height = kHeight;
        frontEnd = FrontEnd::Open(options, error);
        if (!frontEnd) {
            std::fprintf(stderr, "RenderBench needs a display (run it under xvfb-run): %s\n", error.c_str());
            return;
        }
        if (!target.Create(kWidth, kHeight)) return;
        world = std::make_unique<World>();
        frontEnd->Attach(*world);
        frontEnd->SyncScreen(&target);
        if (!LoadDemoHud()) {
            std::fprintf(stderr, "RenderBench could not load the demo scene's HUD (see the log)\n");
            return;
        }
        Build();
        // Settle: particles reach their steady count, caches fill.
        for (int i = 0; i < 120; ++i) Frame();
        ok = true;
    }

    // The HUD as the demo scene defines it; the rest of that scene gives way to the crowd.
    bool LoadDemoHud() {
        if (!SceneManager::LoadScene("Demo")) return false;
        world->Step(0.f);  // the scene is put in place at the end of a frame
        std::vector<GameObject*> others;
        for (const auto& root : SceneManager::GetActiveScene()->roots())
            if (root->name != "HUD") others.push_back(root.get());
        for (GameObject* o : others) world->DestroyImmediate(o);
        return world->FindObject("HUD") != nullptr;
    }

    void Build() {
        World& w = *world;
        GameObject& cam = w.CreateObject("Main Camera");
        cam.tag = "MainCamera";
        cam.transform().SetPosition({0, 24, -16});
        cam.transform().SetRotation(EulerToQuat({55, 0, 0}));
        cam.AddComponent<Camera>();
        w.CreateObject("Sun").AddComponent<DirectionalLight>().transform().SetRotation(EulerToQuat({50, -35, 0}));
        GameObject& floor = w.CreateObject("Floor");
        floor.transform().SetLocalScale({20, 1, 30});
        auto& fr = floor.AddComponent<MeshRenderer>();
        fr.shape = MeshShape::Plane;
        fr.castShadow = false;
        fr.material.color = {0.36f, 0.42f, 0.33f, 1};
        const BodyFigure figures[] = {BodyFigure::Humanoid, BodyFigure::Brute, BodyFigure::Slime, BodyFigure::Flyer, BodyFigure::Golem};
        const BodyProp props[] = {BodyProp::Sword, BodyProp::Hammer, BodyProp::None, BodyProp::None, BodyProp::Staff};
        for (int i = 0; i < kActors; ++i) {
            GameObject& a = w.CreateObject("Actor");
            auto& body = a.AddComponent<SkinnedMeshRenderer>();
            body.look.figure = figures[i % 5];
            body.look.prop = props[i % 5];
            body.look.headgear = static_cast<BodyHeadgear>(i % 5);
            body.look.bodyColor = {0.3f + 0.1f * static_cast<float>(i % 7), 0.4f, 0.9f - 0.1f * static_cast<float>(i % 5), 1};
            auto& walk = a.AddComponent<CircleWalker>();
            walk.radius = 2.f + static_cast<float>(i % 10);
            walk.phase = static_cast<float>(i) * 37.f;
            walk.speed = (i % 2 ? 1.f : -1.f) * (1.5f + 0.1f * static_cast<float>(i % 9));
        }
        for (int i = 0; i < kEmitters; ++i) {
            GameObject& e = w.CreateObject("Sparks");
            e.transform().SetPosition({-6.f + 4.f * static_cast<float>(i), 0.5f, 0});
            auto& p = e.AddComponent<ParticleEmitter>();
            p.loop = true;
            p.rateOverTime = 50.f;  // 50 per second living 1 s: about 50 each
            p.lifetime = 1.f;
            p.maxParticles = 80;
            p.speed = 2.f;
            p.startColor = {1, 0.8f, 0.3f, 1};
        }
        // A few world texts, so UI drawing beyond the HUD is in the figures too.
        for (int i = 0; i < 8; ++i) {
            GameObject& t = w.CreateObject("Number");
            t.transform().SetPosition({-7.f + 2.f * static_cast<float>(i), 2.5f, 3});
            auto& text = t.AddComponent<Text3D>();
            text.text = std::to_string(100 + i * 7);
            text.fontSize = 0.6f;
        }
        for (int i = 0; i < 20; ++i) {
            GameObject& s = w.CreateObject("Marker");
            s.transform().SetPosition({-9.f + static_cast<float>(i), 0, -8.f + static_cast<float>(i % 4) * 5.f});
            s.transform().SetRotation(EulerToQuat({90, 0, 0}));
            auto& sr = s.AddComponent<SpriteRenderer>();
            sr.sprite = i % 2 ? "Disc" : "Ring";
            sr.size = {2, 2};
            sr.color = {1, 0.4f, 0.2f, 0.5f};
        }
    }

    void Frame() {
        world->Step(1.f / 60.f);
        frontEnd->Render(*world, &target);
        glFinish();
    }
};

Arena& Shared() {
    static Arena arena;
    return arena;
}

void BM_RenderArenaFrame(benchmark::State& state) {
    Arena& arena = Shared();
    if (!arena.ok) {
        state.SkipWithError("no display or no offscreen target");
        return;
    }
    long long allocations = 0;
    long long frames = 0;
    double stepMs = 0, submitMs = 0, finishMs = 0;
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
    for (auto _ : state) {
        const auto t0 = Clock::now();
        arena.world->Step(1.f / 60.f);
        const auto t1 = Clock::now();
        // Only the renderer's own allocations count: the world step around it is not its business.
        const long long before = bench::Allocations();
        arena.frontEnd->Render(*arena.world, &arena.target);
        allocations += bench::Allocations() - before;
        const auto t2 = Clock::now();
        glFinish();
        const auto t3 = Clock::now();
        stepMs += ms(t0, t1);
        submitMs += ms(t1, t2);
        finishMs += ms(t2, t3);
        ++frames;
    }
    const double n = static_cast<double>(std::max(frames, 1LL));
    state.counters["step_ms"] = stepMs / n;
    state.counters["render_submit_ms"] = submitMs / n;
    state.counters["gpu_finish_ms"] = finishMs / n;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["render_allocs_per_frame"] = static_cast<double>(allocations) / n;
    state.counters["particles"] = arena.world->GetSystem<RenderSystem>().LiveParticleCount();
    state.counters["mesh_instances"] = arena.frontEnd->scene().stats().meshInstances;
    state.counters["draw_calls"] = arena.frontEnd->scene().stats().drawCalls;
}
BENCHMARK(BM_RenderArenaFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
