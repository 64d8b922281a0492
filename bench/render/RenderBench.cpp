// Rendering cost on this machine's software GL (Mesa llvmpipe, offscreen SDL): a full frame of
// 500 lit meshes with shadows, sky and UI at 1280x720; the CPU side alone (scene gathering, UI
// batching); and start-up from nothing to the first frame on screen.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "BenchScene.h"
#include "platform/app/window/Window.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/GlRenderBackend.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSubsystem.h"
#include "platform/render/UiGeometry.h"

namespace engine {
namespace {

WindowOptions BenchWindow() {
    WindowOptions o;
    o.width = 1280;
    o.height = 720;
    o.vsync = false;
    o.highDpi = false;
    return o;
}

// Waits for the GL to finish the frame. Looked up each time: a new window may load GL anew.
void Finish() {
    using FinishFn = void (*)();
    if (auto finish = reinterpret_cast<FinishFn>(SDL_GL_GetProcAddress("glFinish"))) finish();
}

void BM_Frame500LitMeshesAndUi(benchmark::State& state) {
    auto window = Window::Open(BenchWindow());
    if (!window) {
        state.SkipWithError("no GL context");
        return;
    }
    const int w = window->drawableWidth(), h = window->drawableHeight();
    auto backend = CreateGlRenderBackend(DefaultFonts().get());
    if (!backend->CreateResources()) {
        state.SkipWithError("no GL resources");
        return;
    }
    RenderFrame frame = bench::MakeBenchFrame(w, h, static_cast<int>(state.range(0)));
    frame.light.shadows = state.range(1) != 0;
    for (int i = 0; i < 3; ++i) backend->Render(frame, w, h);  // warm the driver's shader caches
    Finish();
    for (auto _ : state) {
        backend->Render(frame, w, h);
        window->SwapBuffers();
        Finish();
    }
    state.counters["draw_calls"] = backend->Stats().drawCalls;
    state.counters["ui_quads"] = backend->Stats().uiQuads;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Frame500LitMeshesAndUi)->Args({500, 1})->Args({500, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

// The CPU side of a frame: gathering 500 renderers from a World into the frame (null backend).
void BM_GatherScene500(benchmark::State& state) {
    World world;
    GameObject* cam = world.CreateGameObject("Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({0, 5, -20});
    cam->AddComponent<Camera>();
    world.CreateGameObject("Sun")->AddComponent<Light>();
    for (int i = 0; i < 500; ++i) {
        GameObject* go = world.CreateGameObject("Mesh");
        go->transform().SetPosition({static_cast<float>(i % 25), 0, static_cast<float>(i / 25)});
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = static_cast<MeshKind>(i % kMeshKindCount);
        r->material().SetFloat("_Glossiness", 0.5f);
    }
    RenderSubsystem* render = world.GetSubsystem<RenderSubsystem>();
    for (auto _ : state) render->EndFrame(world);
    state.counters["meshes"] = static_cast<double>(render->lastFrame().meshes.size());
}
BENCHMARK(BM_GatherScene500)->Unit(benchmark::kMicrosecond);

void BM_UiBatch(benchmark::State& state) {
    RenderFrame frame = bench::MakeBenchFrame(1280, 720, 1);
    FontAtlas atlas;
    atlas.Bake(*DefaultFonts());
    UiGeometry g;
    for (auto _ : state) g.Build(frame.canvases, DefaultFonts().get(), &atlas);
    state.counters["quads"] = g.quadCount();
}
BENCHMARK(BM_UiBatch)->Unit(benchmark::kMicrosecond);

// From nothing to the first frame on screen: SDL and the window, the context, fonts, the glyph
// atlas, shaders and meshes, one frame of the benchmark scene, and the swap. Fonts and atlas are
// made afresh each time, as in a new process; as in the windowed runner, the atlas is baked on
// a worker while the window opens (argument 1), or before it (argument 0).
void BM_StartupToFirstFrame(benchmark::State& state) {
    const bool overlap = state.range(0) != 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto fonts = std::make_shared<FontSet>();
        auto atlas = std::make_shared<FontAtlas>();
        auto bake = [&] {
            fonts->Load();
            atlas->Bake(*fonts);
        };
        std::thread baker;
        if (overlap) baker = std::thread(bake);
        else bake();
        auto window = Window::Open(BenchWindow());
        if (baker.joinable()) baker.join();
        if (!window) {
            state.SkipWithError("no GL context");
            return;
        }
        auto backend = CreateGlRenderBackend(fonts.get(), {}, nullptr, atlas);
        backend->CreateResources();
        RenderFrame frame = bench::MakeBenchFrame(window->drawableWidth(), window->drawableHeight());
        backend->Render(frame, window->drawableWidth(), window->drawableHeight());
        window->SwapBuffers();
        Finish();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        backend.reset();
        window.reset();
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Arg(0)->Arg(1)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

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
