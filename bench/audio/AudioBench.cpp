// How long the sound set takes to render at load, and what the audio service costs per frame.

#include <benchmark/benchmark.h>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

std::string root() { return std::string(FB_SOURCE_DIR) + "/assets/sounds"; }

// Every sound of the game from its files, as a level start would (no cache between runs).
void BM_RenderWholeSoundSet(benchmark::State& state) {
    SetLogToStderr(false);
    std::vector<std::string> names = ClipLibrary(root()).Available();
    size_t bytes = 0;
    for (auto _ : state) {
        ClipLibrary lib(root());
        bytes = 0;
        for (const std::string& n : names) bytes += lib.Get(n)->byteSize();
    }
    state.counters["sounds"] = static_cast<double>(names.size());
    state.counters["MiB"] = static_cast<double>(bytes) / (1 << 20);
}
BENCHMARK(BM_RenderWholeSoundSet)->Unit(benchmark::kMillisecond);

void BM_RenderOne(benchmark::State& state, const char* name) {
    for (auto _ : state) {
        ClipLibrary lib(root());
        benchmark::DoNotOptimize(lib.Get(name));
    }
}
BENCHMARK_CAPTURE(BM_RenderOne, punch_heavy, "punch_heavy")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderOne, music_fight, "music_fight")->Unit(benchmark::kMillisecond);

// A busy fight frame: 48 moving sources, 32 voices, one-shots starting and ending.
void BM_FrameWithBusyMix(benchmark::State& state) {
    AudioSystem audio(std::make_unique<NullAudioBackend>(32));
    auto clip = AudioClip::FromInt16("c", 1, 44100, std::vector<int16_t>(8820, 0));
    std::vector<SourceId> sources;
    for (int i = 0; i < 48; ++i) sources.push_back(audio.CreateSource({.clip = clip, .spatialBlend = 1.0f}));
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < sources.size(); ++i)
            audio.SetPosition(sources[i], {float(frame % 100) * 0.1f, 0, float(i)});
        audio.PlayOneShot(sources[frame % sources.size()], clip);
        audio.Update(1.0f / 60.0f);
        audio.recorder()->ClearRequests();
    }
}
BENCHMARK(BM_FrameWithBusyMix)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
