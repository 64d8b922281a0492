// Per-frame cost of the UI on the CPU, headless: the layout pass over every canvas, building the
// draws handed to the renderer, a touch's raycast, and a whole frame of pointer dispatch with a
// finger dragging a list. Over the demo UI (about 110 elements) and a 500-element list.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/Prefab.h"
#include "platform/data/Resources.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSubsystem.h"

namespace engine {
namespace {

// Creates an object and changes its transform to a RectTransform before returning it, so callers
// can position it and use it as the parent of further rects.
RectTransform& AddRect(World& w, const std::string& name, Transform* parent) {
    GameObject* go = w.CreateGameObject(name, parent);
    return static_cast<RectTransform&>(*go->UseTransformType(RectTransform::StaticType()));
}

// A canvas holding a scrolling list of `items` buttons, each with a label and an icon.
Canvas& BuildList(World& w, int items) {
    // Builds root, view and content, then three objects per item (item, label, icon): 500 items
    // give 1,503 objects.
    RectTransform& root = AddRect(w, "UI", nullptr);
    Canvas* canvas = root.gameObject().AddComponent<Canvas>();
    RectTransform& view = AddRect(w, "View", &root);
    view.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 600});
    view.gameObject().AddComponent<Image>()->color = Color::clear();
    view.gameObject().AddComponent<RectMask>();
    RectTransform& content = AddRect(w, "Content", &view);
    // The content is 60 units high per item. Even 12 items need 720, more than the view's 600, so
    // both list sizes used below have something to scroll.
    content.Set({0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 60.0f * items});
    for (int i = 0; i < items; ++i) {
        RectTransform& item = AddRect(w, "Item" + std::to_string(i), &content);
        // Item i sits 60 * i below the top, so item 2 is at -120. At 54 high, it leaves a gap of 6
        // before the next one.
        item.Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -60.0f * i}, {-10, 54});
        item.gameObject().AddComponent<Image>()->shape = SpriteShape::RoundedRect;
        item.gameObject().AddComponent<Button>();
        RectTransform& label = AddRect(w, "Label", &item);
        label.Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-60, 0});
        label.gameObject().AddComponent<Text>()->text = "Item " + std::to_string(i);
        RectTransform& icon = AddRect(w, "Icon", &item);
        icon.Set({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-10, 0}, {30, 30});
        icon.gameObject().AddComponent<Image>()->shape = SpriteShape::Lock;
    }
    // Added once the content exists, because it needs a pointer to the rect it scrolls.
    auto* scroll = view.gameObject().AddComponent<ScrollRect>();
    scroll->content = &content;
    scroll->horizontal = false;
    return *canvas;
}

Canvas& BuildDemo(World& w) {
    Resources::SetRoot(std::string(FB_SOURCE_DIR) + "/assets");
    PrefabRef ui = Resources::Load<Prefab>("DemoUI");
    // Stops the whole run if the prefab didn't load, since the next line dereferences it.
    if (!ui) std::abort();
    return *Instantiate(w, *ui)->GetComponent<Canvas>();
}

// `build` fills the world and returns its canvas, which this benchmark ignores. Nothing changes
// between iterations, so it times repeated passes over an unchanged tree.
template <class Build>
void Layout(benchmark::State& state, Build build) {
    SetLogToStderr(false);
    World w;
    build(w);
    UiSubsystem& ui = *w.GetSubsystem<UiSubsystem>();
    for (auto _ : state) ui.UpdateLayout();
}

template <class Build>
void Draws(benchmark::State& state, Build build) {
    SetLogToStderr(false);
    World w;
    Canvas& canvas = build(w);
    UiSubsystem& ui = *w.GetSubsystem<UiSubsystem>();
    // One output object serves all iterations, and after the loop it still holds the last build,
    // whose size is reported as the draw count.
    UiCanvas out;
    for (auto _ : state) {
        ui.BuildDraws(canvas, out);
        benchmark::DoNotOptimize(out.draws.data());
    }
    state.counters["draws"] = static_cast<double>(out.draws.size());
}

template <class Build>
void Raycast(benchmark::State& state, Build build) {
    SetLogToStderr(false);
    World w;
    build(w);
    UiSubsystem& ui = *w.GetSubsystem<UiSubsystem>();
    float x = 0;
    for (auto _ : state) {
        // Sweeps the ray across the screen in steps of 37 so that it meets different elements: 37,
        // 74 and so on up to 1295, which is past 1280 and sends the next ray back to 0.
        x = x > 1280 ? 0 : x + 37;
        benchmark::DoNotOptimize(ui.Raycast({x, 360}));
    }
}

// A whole frame of the World with a finger dragging the list up and down.
void BM_FrameDraggingList(benchmark::State& state) {
    SetLogToStderr(false);
    World w;
    BuildList(w, static_cast<int>(state.range(0)));
    Input& input = *w.GetSubsystem<Input>();
    input.QueuePointer(1, TouchPhase::Began, {640, 360});
    // The press gets its own step before timing starts, so the timed frames hold nothing but moves
    // of pointer 1. It is never released, which keeps one drag going for the whole run.
    w.Step(1 / 60.0f);
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        // Swings by up to 200 around 360 in blocks of 30 frames, downwards in value first. Frame
        // 15 gives 260, frame 30 is back at 360 and frame 45 gives 460. The integer division frame
        // / 30 picks the direction.
        float y = 360 + 200 * ((frame / 30) % 2 ? 1.0f : -1.0f) * static_cast<float>(frame % 30) / 30.0f;
        input.QueuePointer(1, TouchPhase::Moved, {640, y});
        w.Step(1 / 60.0f);
    }
}

void BM_LayoutDemo(benchmark::State& s) { Layout(s, BuildDemo); }
// The lambda fixes the item count so that BuildList fits the build(w) call. Its return type must
// be spelled out: a deduced one would be Canvas by value, not a reference to the component in the
// world.
void BM_LayoutList500(benchmark::State& s) { Layout(s, [](World& w) -> Canvas& { return BuildList(w, 500); }); }
void BM_DrawsDemo(benchmark::State& s) { Draws(s, BuildDemo); }
void BM_DrawsList500(benchmark::State& s) { Draws(s, [](World& w) -> Canvas& { return BuildList(w, 500); }); }
void BM_RaycastDemo(benchmark::State& s) { Raycast(s, BuildDemo); }
void BM_RaycastList500(benchmark::State& s) { Raycast(s, [](World& w) -> Canvas& { return BuildList(w, 500); }); }

BENCHMARK(BM_LayoutDemo);
BENCHMARK(BM_LayoutList500);
BENCHMARK(BM_DrawsDemo);
BENCHMARK(BM_DrawsList500);
BENCHMARK(BM_RaycastDemo);
BENCHMARK(BM_RaycastList500);
// The argument is the item count that the benchmark reads with state.range(0).
BENCHMARK(BM_FrameDraggingList)->Arg(12)->Arg(500);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
