/*
 * Shares one render per content key and sees that its samples are made by a single thread at a
 * time. Shared() finds or creates the render in a process-wide registry; Get() and TryMake() then
 * claim it under its own mutex and hand over to make(), which tries the disk cache before calling
 * the render function. The state moves from Idle through Making to Done, and goes back to Making
 * when Get() finds that the samples were released.
 */
#include "platform/audio/ClipRender.h"

#include <unordered_map>

#include "platform/audio/ClipCache.h"
#include "platform/core/CacheFile.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

struct Registry {
    std::mutex mutex;
    // Weak, so the registry never keeps a clip's samples alive.
    std::unordered_map<uint64_t, std::weak_ptr<ClipRender>> renders;
    std::atomic<uint64_t> generation{0};
    std::atomic<uint64_t> rendered{0};
    std::atomic<uint64_t> fromCache{0};
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

uint64_t ClipContentKey(std::initializer_list<std::string_view> parts) {
    const uint32_t version = kSynthVersion;
    // The version seeds the hash, so raising it changes the key of every text.
    return HashParts(parts, Hash(&version, sizeof version));
}

ClipRender::ClipRender(uint64_t key, const Shape& shape, RenderFn render)
    : key_(key), shape_(shape), render_(std::move(render)) {}

std::shared_ptr<ClipRender> ClipRender::Shared(uint64_t key, const Shape& shape, RenderFn render) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.renders.find(key);
    // On a hit the caller's shape and render function are discarded; equal keys are taken to mean
    // equal sounds.
    if (it != r.renders.end())
        if (auto live = it->second.lock()) return live;
    // Forget the renders nobody holds any more while we are here.
    std::erase_if(r.renders, [](const auto& e) { return e.second.expired(); });
    auto made = std::make_shared<ClipRender>(key, shape, std::move(render));
    r.renders[key] = made;
    r.generation.fetch_add(1, std::memory_order_relaxed);
    return made;
}

std::vector<std::shared_ptr<ClipRender>> ClipRender::PendingEffects() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::vector<std::shared_ptr<ClipRender>> out;
    // Includes renders being made at this moment, as they aren't ready yet; TryMake() turns those
    // away.
    for (auto& [key, weak] : r.renders)
        if (auto live = weak.lock(); live && !live->ready() && !live->shape().slow) out.push_back(std::move(live));
    return out;
}

uint64_t ClipRender::Generation() { return registry().generation.load(std::memory_order_relaxed); }

ClipRender::Counts ClipRender::Totals() {
    Registry& r = registry();
    return {r.rendered.load(), r.fromCache.load()};
}

const RenderedClip& ClipRender::Get(std::vector<float>* scratch) {
    if (ready() && !released()) return result_;
    std::unique_lock lock(mutex_);
    // While released samples are made again, ready_ and released_ both stay true, so other callers
    // miss the fast path above and wait here for Done.
    if (state_ == State::Idle || (state_ == State::Done && released())) {
        std::vector<float> local;
        make(lock, scratch ? *scratch : local);
    } else {
        done_.wait(lock, [this] { return state_ == State::Done; });
    }
    return result_;
}

bool ClipRender::TryMake(std::vector<float>& scratch, bool keepSamples) {
    if (ready()) return false;
    std::unique_lock lock(mutex_);
    if (state_ != State::Idle) return false;
    if (!keepSamples) {
        if (std::optional<size_t> frames = ClipCache::Peek(key_, shape_)) {
            registry().fromCache.fetch_add(1, std::memory_order_relaxed);
            frames_.store(*frames, std::memory_order_release);
            cached_.store(true, std::memory_order_release);
            state_ = State::Done;
            // Must precede ready_: a reader that saw ready without released would take Get()'s
            // fast path and receive an empty result_.
            released_.store(true, std::memory_order_release);
            ready_.store(true, std::memory_order_release);
            lock.unlock();
            done_.notify_all();
            return true;
        }
    }
    make(lock, scratch);
    return true;
}

void ClipRender::Release() {
    std::lock_guard lock(mutex_);
    if (state_ != State::Done || released()) return;
    // Assigning a new vector gives the memory back, where clear() would keep the capacity. The
    // info and frames_ stay.
    result_.samples = std::vector<int16_t>();
    released_.store(true, std::memory_order_release);
}

// Expects the lock held and returns with it held, though it is let go during the slow work.
void ClipRender::make(std::unique_lock<std::mutex>& lock, std::vector<float>& scratch) {
    state_ = State::Making;
    lock.unlock();
    // Only the thread that set Making gets here; render_ is its alone until Done.
    RenderedClip made;
    bool inCache = true;
    if (auto cached = ClipCache::Read(key_, shape_)) {
        made = std::move(*cached);
        registry().fromCache.fetch_add(1, std::memory_order_relaxed);
    } else {
        made = render_(scratch);
        registry().rendered.fetch_add(1, std::memory_order_relaxed);
        // A render with no samples becomes one silent frame, two zeros for stereo, so the clip has
        // a length and the cache accepts it.
        if (made.samples.empty()) made.samples.assign(static_cast<size_t>(shape_.channels), 0);
        inCache = ClipCache::Write(key_, shape_, made);
    }
    cached_.store(inCache, std::memory_order_release);
    // The recipe stays: samples that were let go are made from it again when the cache has
    // lost them.
    lock.lock();
    result_ = std::move(made);
    // 88200 samples in stereo make 44100 frames. Stored before ready_, so whoever sees ready also
    // sees the length.
    frames_.store(result_.samples.size() / static_cast<size_t>(shape_.channels), std::memory_order_release);
    state_ = State::Done;
    released_.store(false, std::memory_order_release);
    ready_.store(true, std::memory_order_release);
    lock.unlock();
    done_.notify_all();
    // Taken again because Get() still has to return result_ under the caller's lock.
    lock.lock();
}

}  // namespace engine
