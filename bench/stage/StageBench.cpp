// What one rendered frame of the Stage costs on this machine's software GL (Mesa llvmpipe,
// offscreen SDL) at 1280x720: the scene is loaded, PLAY is pressed and it is played for a
// second so that the camera, the player and the HUD are where they are in play, then its last
// frame is drawn again and
// again (with the shadows as the scene has them, and without them for comparison). Besides
// the wall time per frame it reports the processor time of all the process's threads
// (llvmpipe renders on several), which a loaded machine disturbs far less.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/app/window/Window.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/ProjectSettings.h"
#include "platform/input/Input.h"
#include "platform/render/GlRenderBackend.h"
#include "platform/render/RenderSubsystem.h"
#include "platform/render/Screenshot.h"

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
    ProjectSettings::Apply();  // the layers and collision rules the scene is made for
    World world;
    world.screen.width = w;
    world.screen.height = h;
    RenderSubsystem* render = world.GetSubsystem<RenderSubsystem>();
    render->UseBackend(CreateGlRenderBackend(&render->fonts()));
    if (!render->backend().HasResources() || !world.LoadSceneNow("Stage")) {
        state.SkipWithError("cannot load the Stage");
        return;
    }
    // Past the start screen (Return presses PLAY once its fade is over), into play.
    auto steps = [&world](int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0f / 60.0f);
    };
    Input* input = world.GetSubsystem<Input>();
    steps(60);
    if (input) input->QueueKey(KeyCode::Return, true);
    steps(2);
    if (input) input->QueueKey(KeyCode::Return, false);
    steps(60);
    RenderFrame frame = render->lastFrame();
    if (state.range(0) == 0) frame.light.shadows = false;
    RenderBackend& backend = render->backend();
    for (int i = 0; i < 3; ++i) backend.Render(frame, w, h);
    Finish();
    // FB_STAGE_SHOT=DIR keeps a picture of each variant: the frame is the same from run to run
    // (fixed steps), so pictures of two builds can be compared pixel for pixel.
    if (const char* dir = std::getenv("FB_STAGE_SHOT"))
        SaveScreenshot(backend, std::string(dir) + "/stage-shadows" + std::to_string(state.range(0)) + ".png");
    // The renderer's threads count too: on a busy machine wall time says more about the
    // neighbours than about the frame, processor time does not.
    auto processSeconds = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
    };
    const double cpuStart = processSeconds();
    for (auto _ : state) {
        backend.Render(frame, w, h);
        window->SwapBuffers();
        Finish();
    }
    state.counters["cpu_ms_all_threads"] = 1e3 * (processSeconds() - cpuStart) / static_cast<double>(state.iterations());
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
