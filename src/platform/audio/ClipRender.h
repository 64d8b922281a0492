#pragma once
// The making of a synthesised clip's samples, taken off the load path. Loading a sound only
// parses its file; the samples are made when first needed - by the audio service's worker
// after the first frame (effects), when a loop starts (music), or on the spot by whoever asks
// for them first.
//
// One ClipRender exists per content key in the process: clips of the same recipe (two scenes,
// two libraries, two threads asking at once) share it, and it renders once. Before rendering
// it looks in the on-disk clip cache (ClipCache.h) and stores what it made there afterwards.
//
// Thread safety: this is the one place where the samples cross threads. The thread that
// claims a render makes the samples without the lock, then publishes them under the lock and
// flags them ready (release); every other thread reads them only after seeing ready
// (acquire) or after waiting on the lock. After that the samples never change, unless the
// owner of a copy (the device's buffer) lets them go with Release(): then the next Get(), on
// the main thread, makes them again - from the cache, or rendered anew.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/audio/Synth.h"

namespace engine {

// Bump whenever Synth, Sequencer, Dsp or the sound file parser change what a file sounds like:
// it is part of every content key, so cached clips of the old synthesiser are never used.
inline constexpr uint32_t kSynthVersion = 1;

// 64-bit key of the texts that make a sound (its file, its instruments' files) and of
// kSynthVersion.
uint64_t ClipContentKey(std::initializer_list<std::string_view> parts);

struct RenderedClip {
    std::vector<int16_t> samples;  // interleaved
    RenderInfo info;
};

class ClipRender {
public:
    struct Shape {
        int channels = 1;
        int frequency = 44100;
        // Sample frames when known before rendering (fixed-length recipes, music loops); 0
        // when only the render can tell.
        size_t frames = 0;
        // Long to make (music): never rendered on the spot by the audio service.
        bool slow = false;
    };
    // Makes the samples; pure, may run on any thread. `scratch` is a float buffer the caller
    // lends so that successive renders reuse one allocation.
    using RenderFn = std::function<RenderedClip(std::vector<float>& scratch)>;

    // The live render of that key, or a new one.
    static std::shared_ptr<ClipRender> Shared(uint64_t key, const Shape& shape, RenderFn render);
    // Live renders that are neither made nor slow: the effects still to prefetch.
    static std::vector<std::shared_ptr<ClipRender>> PendingEffects();
    // Changes whenever a render is made or shared; lets a caller skip PendingEffects().
    static uint64_t Generation();

    uint64_t key() const { return key_; }
    const Shape& shape() const { return shape_; }
    bool ready() const { return ready_.load(std::memory_order_acquire); }
    // Sample frames once made (kept when the samples are let go); 0 before.
    size_t frames() const { return frames_.load(std::memory_order_acquire); }

    // The samples: read from the cache or rendered on this thread, or, when another thread is
    // making them, waited for.
    const RenderedClip& Get(std::vector<float>* scratch = nullptr);
    // The worker's call: makes the samples unless they are made or being made. False when it
    // did nothing. Without `keepSamples` (for a device that keeps its own copies) a clip the
    // sound cache already holds is only looked up there: it is ready, released, its length
    // known, and its first Get() reads it.
    bool TryMake(std::vector<float>& scratch, bool keepSamples = true);
    // Frees the made samples; for whoever holds a copy of its own (a device buffer). The clip
    // stays ready and its length known. Main thread only, like every Get() after Done: no
    // reference from an earlier Get() may be held across it.
    void Release();
    bool released() const { return released_.load(std::memory_order_acquire); }
    // The made samples are in the sound cache (read from it or written to it).
    bool cached() const { return cached_.load(std::memory_order_acquire); }

    // What the process did so far (logs, benchmarks, tests).
    struct Counts {
        uint64_t rendered = 0;
        uint64_t fromCache = 0;
    };
    static Counts Totals();

    ClipRender(uint64_t key, const Shape& shape, RenderFn render);

private:
    enum class State { Idle, Making, Done };
    void make(std::unique_lock<std::mutex>& lock, std::vector<float>& scratch);

    const uint64_t key_;
    const Shape shape_;
    std::mutex mutex_;
    std::condition_variable done_;
    State state_ = State::Idle;
    std::atomic<bool> ready_{false};
    std::atomic<bool> released_{false};
    std::atomic<bool> cached_{false};
    std::atomic<size_t> frames_{0};
    RenderFn render_;
    RenderedClip result_;
};

}  // namespace engine
