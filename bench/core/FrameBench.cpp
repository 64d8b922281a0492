// Cost of the frame loop itself: N components with an empty Update, and the lifecycle churn of
// creating and destroying objects.

#include <benchmark/benchmark.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {

class EmptyUpdate : public engine::Component {
    FB_COMPONENT(EmptyUpdate, engine::Component)
public:
    int frames = 0;
    // The counter goes through DoNotOptimize so that the compiler must keep the increment and the
    // call has an effect to measure.
    void Update() override { benchmark::DoNotOptimize(++frames); }
};
FB_REGISTER_COMPONENT(EmptyUpdate)

void FrameWithEmptyUpdates(benchmark::State& state) {
    engine::SetLogToStderr(false);
    engine::World world;
    for (int i = 0; i < state.range(0); ++i) world.CreateGameObject("o")->AddComponent<EmptyUpdate>();
    // One step before timing, so that work done only in a first frame stays out of the result.
    world.Step(1.0f / 60);
    for (auto _ : state) world.Step(1.0f / 60);
    // Counts component updates, not frames: 10 iterations with 1000 components make 10,000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FrameWithEmptyUpdates)->Arg(1000)->Unit(benchmark::kMicrosecond);

void CreateAndDestroy(benchmark::State& state) {
    engine::SetLogToStderr(false);
    engine::World world;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            engine::GameObject* g = world.CreateGameObject("o");
            g->AddComponent<EmptyUpdate>();
            world.Destroy(g);
        }
        // The step is timed too, so any work left to the frame for the 100 objects just destroyed
        // counts.
        world.Step(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(CreateAndDestroy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
