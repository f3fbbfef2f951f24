// The UI model: laying out and hit-testing 500 widgets (target <= 0.2 ms together), pointer
// routing, and a whole frame of a world holding them. Heap allocations are counted with a
// replaced global operator new and reported per iteration (the steady state allocates nothing).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/AllocationCounter.h"

namespace {
using namespace qm;

RectTransform& Place(GameObject& o, Vec2 anchor, Vec2 pos, Vec2 size) {
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.sizeDelta = size;
    rt.SetAnchoredPosition(pos);
    return rt;
}

// 50 panels of 10 widgets each: the panel, three buttons, three rich texts, a filled image and a
// slider with its fill. Panels tile the canvas in a 5 x 10 grid, so hits land everywhere.
class HudScene {
public:
    static constexpr int kPanels = 50;

    HudScene() {
        GameObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        for (int p = 0; p < kPanels; ++p) {
            GameObject& panel = world.CreateObject("Panel", &canvas);
            Place(panel, {0, 0}, {108.f + 216.f * (p % 5), 96.f + 192.f * (p / 5)}, {200, 180});
            panel.AddComponent<Image>().color = {0.1f, 0.1f, 0.2f, 0.8f};
            panel.AddComponent<CanvasGroup>();
            for (int b = 0; b < 3; ++b) {
                GameObject& button = world.CreateObject("Button", &panel);
                Place(button, {0.5f, 0.5f}, {-60.f + 60.f * b, -50}, {50, 40});
                button.AddComponent<Image>();
                button.AddComponent<Button>().onClick.AddListener([] {});
            }
            for (int t = 0; t < 3; ++t) {
                GameObject& label = world.CreateObject("Label", &panel);
                Place(label, {0.5f, 1.f}, {0, -20.f - 30.f * t}, {180, 28});
                Text& text = label.AddComponent<Text>();
                text.text = "Wave <color=#ff0000>" + std::to_string(t) + "</color>";
                text.raycastTarget = false;
            }
            GameObject& icon = world.CreateObject("Icon", &panel);
            Place(icon, {1, 1}, {-20, -20}, {30, 30});
            Image& fill = icon.AddComponent<Image>();
            fill.imageType = ImageType::Filled;
            fill.fillAmount = 0.3f;
            GameObject& bar = world.CreateObject("Bar", &panel);
            Place(bar, {0.5f, 0}, {0, 10}, {180, 12});
            Slider& slider = bar.AddComponent<Slider>();
            GameObject& barFill = world.CreateObject("Fill", &bar);
            auto& fillRect = barFill.AddComponent<RectTransform>();
            fillRect.SetStretch();
            barFill.AddComponent<Image>();
            slider.fillRect = &fillRect;
            slider.value = 0.5f;
        }
        world.RunFrames(2);
        ui.DrawList();  // drawn once, as a window would: the layout runs when it is read
    }

    World world;
    UiSystem& ui = world.GetSystem<UiSystem>();
};

void BM_LayoutAndHitTest500Widgets(benchmark::State& state) {
    HudScene scene;
    const long long before = qm::bench::Allocations();
    int hits = 0;
    for (auto _ : state) {
        scene.ui.Layout();
        for (int i = 0; i < 16; ++i) hits += scene.ui.HitTest({67.f * i, 120.f * i}) != nullptr;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["draw_items"] = static_cast<double>(scene.ui.DrawList().size());
    state.counters["allocs_per_iter"] =
        qm::bench::PerIteration(before, state.iterations());
}
BENCHMARK(BM_LayoutAndHitTest500Widgets)->Unit(benchmark::kMicrosecond);

// One mouse move over the HUD: layout, hit test and enter/exit routing.
void BM_PointerMove(benchmark::State& state) {
    HudScene scene;
    const long long before = qm::bench::Allocations();
    int i = 0;
    for (auto _ : state) {
        scene.ui.PointerMove(0, {static_cast<float>((i * 37) % 1080), static_cast<float>((i * 53) % 1920)});
        ++i;
    }
    state.counters["allocs_per_iter"] =
        qm::bench::PerIteration(before, state.iterations());
}
BENCHMARK(BM_PointerMove)->Unit(benchmark::kMicrosecond);

// A whole frame of a world whose only content is the HUD, drawn as a window draws it: the draw
// list is read after the frame, which lays it out (a frame nobody reads lays nothing out).
void BM_FrameWithHud(benchmark::State& state) {
    HudScene scene;
    const long long before = qm::bench::Allocations();
    for (auto _ : state) {
        scene.world.Step(1.f / 60.f);
        benchmark::DoNotOptimize(scene.ui.DrawList().data());
    }
    state.counters["allocs_per_frame"] =
        qm::bench::PerIteration(before, state.iterations());
}
BENCHMARK(BM_FrameWithHud)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
