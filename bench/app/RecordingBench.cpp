// What recording a session costs the frame: a frame of a busy player (two fingers moving, a key
// down and up) noted, the buffer written out once a second as in the window. Compare with the
// 16.7 ms a frame has at 60 frames a second.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "platform/app/SessionRecorder.h"

namespace {

void RecordedFrame(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("bench-recording-" + std::to_string(::getpid()));
    engine::SessionRecorder recorder;
    recorder.Open(dir);
    engine::SessionHeader header;
    header.scene = "LEVEL 1";
    header.screen = {1280, 720, 96, false};
    if (!recorder.Start(header)) {
        state.SkipWithError("nothing can be recorded here");
        return;
    }
    double t = 0;
    long frames = 0;
    for (auto _ : state) {
        recorder.Pointer(1, 1, 100.0f + static_cast<float>(t), 200.0f);
        recorder.Pointer(2, 1, 900.0f, 300.0f - static_cast<float>(t));
        recorder.Key(74, true);
        recorder.Key(74, false);
        t += 1.0 / 60;
        recorder.Frame(1.0f / 60, t);
        // Past the size cap the recorder stops: start afresh before then.
        if (++frames % 50000 == 0) {
            state.PauseTiming();
            recorder.Finish();
            recorder.Start(header);
            state.ResumeTiming();
        }
    }
    state.counters["recording"] = recorder.recording();
    recorder.Finish();
    fs::remove_all(dir);
}
BENCHMARK(RecordedFrame)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
