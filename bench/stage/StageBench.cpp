// What one rendered frame of the Stage costs on this machine's software GL (Mesa llvmpipe,
// offscreen SDL) at 1280x720: the scene is loaded and played for a second so that the camera,
// the player and the HUD are where they are in play, then its last frame is drawn again and
// again (with the shadows as the scene has them, and without them for comparison).

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>

#include "platform/app/window/Window.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/GlRenderBackend.h"
#include "platform/render/RenderSubsystem.h"

namespace engine {
namespace {

void Finish() {
    using FinishFn = void (*)();
    if (auto finish = reinterpret_cast<FinishFn>(SDL_GL_GetProcAddress("glFinish"))) finish();
}

void BM_StageFrame(benchmark::State& state) {
    WindowOptions wo;
    wo.width = 1280;
    wo.height = 720;
    wo.vsync = false;
    wo.highDpi = false;
    auto window = Window::Open(wo);
    if (!window) {
        state.SkipWithError("no GL context");
        return;
    }
    const int w = window->drawableWidth(), h = window->drawableHeight();
    World world;
    world.screen.width = w;
    world.screen.height = h;
    RenderSubsystem* render = world.GetSubsystem<RenderSubsystem>();
    render->UseBackend(CreateGlRenderBackend(&render->fonts()));
    if (!render->backend().HasResources() || !world.LoadSceneNow("Stage")) {
        state.SkipWithError("cannot load the Stage");
        return;
    }
    for (int i = 0; i < 60; ++i) world.Step(1.0f / 60.0f);
    RenderFrame frame = render->lastFrame();
    if (state.range(0) == 0) frame.light.shadows = false;
    RenderBackend& backend = render->backend();
    for (int i = 0; i < 3; ++i) backend.Render(frame, w, h);
    Finish();
    for (auto _ : state) {
        backend.Render(frame, w, h);
        window->SwapBuffers();
        Finish();
    }
    state.counters["meshes"] = static_cast<double>(frame.meshes.size());
    state.counters["draw_calls"] = backend.Stats().drawCalls;
}
BENCHMARK(BM_StageFrame)->ArgName("shadows")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace engine

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::SetLogToStderr(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
