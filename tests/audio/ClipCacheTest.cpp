// Synthesised clips off the load path: the on-disk cache (a second load reads the same
// samples; a damaged file is rendered again, never played), one render however many ask at
// once, and plays asked for before the samples are there.

#include <gtest/gtest.h>

#include <algorithm>
#include <barrier>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSubsystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipCache.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/ClipRender.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A recipe and a music loop whose texts no other test uses, so no render of them is alive
// elsewhere in the process (renders are shared by content).
std::string blipText(const std::string& salt) {
    return R"({"layers": [{"wave": "saw", "freq": 660, "gain": 0.4, "seed": 7, "envelope": {"decay": 0.08}}],
               "reverb": {"mix": 0.2}, "gain": 0.9, "comment": ")" + salt + R"("})";
}
std::string loopText(const std::string& salt) {
    return R"({"music": {"tempo": 150, "loop": true, "echo": {"delay": 0.1, "mix": 0.3},
        "instruments": {"bass": {"recipe": "instruments/bass", "note": "A2"}},
        "patterns": {"a": {"bass": "A2 - . . E2 - . ."}}, "sequence": ["a"], "comment": ")" + salt + R"("}})";
}

struct ClipCacheFiles : ::testing::Test {
    std::string testName = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::path root = fs::path(FB_TEST_BINARY_DIR) / "clip_cache" / testName;
    fs::path cache = root / "cache";
    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(root / "instruments");
        write("blip.json", blipText(testName));
        write("loop.json", loopText(testName));
        write("instruments/bass.json", R"({"layers": [{"wave": "square", "freq": 110, "envelope": {"sustain": 0.6}}]})");
        ClipCache::SetDirectory(cache);
    }
    void TearDown() override { ClipCache::SetDirectory({}); }
    void write(const std::string& name, const std::string& text) { std::ofstream(root / name) << text; }

    // The samples of a sound from a fresh library: nothing of an earlier load is alive.
    std::vector<int16_t> load(const std::string& name) {
        ClipLibrary lib(root.string());
        ClipPtr clip = lib.Get(name);
        EXPECT_TRUE(clip);
        return clip ? clip->int16Samples() : std::vector<int16_t>{};
    }
    static uint64_t rendered() { return ClipRender::Totals().rendered; }
    static uint64_t fromCache() { return ClipRender::Totals().fromCache; }
};

TEST_F(ClipCacheFiles, ASecondLoadReadsTheCachedClipWithTheSameSamples) {
    for (const char* name : {"blip", "loop"}) {
        SCOPED_TRACE(name);
        uint64_t r0 = rendered(), c0 = fromCache();
        std::vector<int16_t> first = load(name);
        EXPECT_EQ(rendered(), r0 + 1);
        ASSERT_FALSE(first.empty());
        std::vector<int16_t> second = load(name);
        EXPECT_EQ(rendered(), r0 + 1) << "the second load rendered again";
        EXPECT_EQ(fromCache(), c0 + 1);
        EXPECT_EQ(second, first);
    }
    // Another synthesiser input (the instrument's file) is another clip.
    write("instruments/bass.json", R"({"layers": [{"wave": "saw", "freq": 110, "envelope": {"sustain": 0.6}}]})");
    uint64_t r0 = rendered();
    load("loop");
    EXPECT_EQ(rendered(), r0 + 1);
}

TEST_F(ClipCacheFiles, ADamagedOrTruncatedFileIsRenderedAgainNeverPlayed) {
    const std::vector<int16_t> good = load("blip");
    const fs::path file = ClipCache::PathFor(ClipLibrary(root.string()).Get("blip")->render()->key());
    ASSERT_TRUE(fs::exists(file));
    const uintmax_t size = fs::file_size(file);

    struct Damage {
        const char* what;
        std::function<void(const fs::path&)> apply;
    };
    auto flipByte = [](uintmax_t at) {
        return [at](const fs::path& p) {
            std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
            f.seekg(static_cast<std::streamoff>(at));
            char c = 0;
            f.get(c);
            f.seekp(static_cast<std::streamoff>(at));
            f.put(static_cast<char>(c ^ 0x5a));
        };
    };
    auto truncateTo = [](uintmax_t n) { return [n](const fs::path& p) { fs::resize_file(p, n); }; };
    const Damage cases[] = {
        {"empty", truncateTo(0)},
        {"half a header", truncateTo(20)},
        {"header only", truncateTo(56)},
        {"last sample cut", truncateTo(size - 1)},
        {"a sample changed", flipByte(size - 10)},
        {"the magic changed", flipByte(0)},
        {"the version changed", flipByte(8)},
        {"the rate changed", flipByte(24)},
        {"longer than it says", [](const fs::path& p) { std::ofstream(p, std::ios::app | std::ios::binary) << "xx"; }},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.what);
        d.apply(file);
        LogCapture log;
        uint64_t r0 = rendered();
        EXPECT_EQ(load("blip"), good);
        EXPECT_EQ(rendered(), r0 + 1);
        EXPECT_TRUE(log.Contains("rendering it again"));
        // ... and the file was written whole again.
        EXPECT_EQ(fs::file_size(file), size);
        uint64_t c0 = fromCache();
        EXPECT_EQ(load("blip"), good);
        EXPECT_EQ(fromCache(), c0 + 1);
    }
}

// The device's buffer holds a played clip's samples; ours are let go and made again, the
// same, when wanted - from the cache, or rendered when the cache has lost them.
TEST_F(ClipCacheFiles, SamplesLetGoAreMadeAgainTheSame) {
    ClipLibrary lib(root.string());
    for (const char* name : {"blip", "loop"}) {
        SCOPED_TRACE(name);
        ClipPtr clip = lib.Get(name);
        ASSERT_TRUE(clip && clip->render());
        const std::vector<int16_t> made = clip->int16Samples();
        const size_t frames = clip->frames();
        ASSERT_GT(frames, 0u);
        for (bool cacheLost : {false, true}) {
            SCOPED_TRACE(cacheLost ? "cache lost" : "from the cache");
            clip->render()->Release();
            EXPECT_TRUE(clip->render()->released());
            EXPECT_TRUE(clip->ready()) << "a let-go clip must still play at once";
            EXPECT_EQ(clip->frames(), frames);
            EXPECT_TRUE(ClipRender::PendingEffects().empty() ||
                        std::none_of(ClipRender::PendingEffects().begin(), ClipRender::PendingEffects().end(),
                                     [&](const auto& r) { return r == clip->render(); }))
                << "the prefetcher would make it again for nothing";
            if (cacheLost) fs::remove_all(cache);
            const uint64_t r0 = rendered(), c0 = fromCache();
            EXPECT_EQ(clip->int16Samples(), made);
            EXPECT_FALSE(clip->render()->released());
            EXPECT_EQ(rendered(), r0 + (cacheLost ? 1 : 0));
            EXPECT_EQ(fromCache(), c0 + (cacheLost ? 0 : 1));
        }
    }
}

// For a device, a sound the cache holds is only looked up ahead of its first play; that play
// reads it, and a file damaged meanwhile is rendered again, never played.
TEST_F(ClipCacheFiles, ASoundLookedUpAheadIsReadWhenFirstPlayed) {
    const std::vector<int16_t> made = load("blip");
    for (bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged after the look-up" : "whole");
        ClipLibrary lib(root.string());
        ClipPtr clip = lib.Get("blip");
        std::vector<float> scratch;
        const uint64_t r0 = rendered();
        ASSERT_TRUE(clip->render()->TryMake(scratch, false));
        EXPECT_TRUE(clip->ready());
        EXPECT_TRUE(clip->render()->released()) << "nothing read into memory";
        EXPECT_EQ(clip->frames(), made.size());
        if (damaged) fs::resize_file(ClipCache::PathFor(clip->render()->key()), 60);
        EXPECT_EQ(clip->int16Samples(), made);
        EXPECT_EQ(rendered(), r0 + (damaged ? 1 : 0));
    }
}

TEST_F(ClipCacheFiles, ScenesAskingForTheSameSoundAtOnceRenderItOnce) {
    // Two libraries (two scenes' loads), two threads reading the samples at the same moment.
    ClipLibrary a(root.string()), b(root.string());
    ClipPtr ca = a.Get("loop"), cb = b.Get("loop");
    ASSERT_TRUE(ca && cb);
    EXPECT_NE(ca, cb);
    EXPECT_EQ(ca->render(), cb->render());
    uint64_t r0 = rendered();
    std::barrier start(2);
    std::vector<int16_t> sa, sb;
    std::thread ta([&] {
        start.arrive_and_wait();
        sa = ca->int16Samples();
    });
    std::thread tb([&] {
        start.arrive_and_wait();
        sb = cb->int16Samples();
    });
    ta.join();
    tb.join();
    EXPECT_EQ(rendered(), r0 + 1);
    EXPECT_EQ(sa, sb);
    EXPECT_FALSE(sa.empty());
}

TEST_F(ClipCacheFiles, TwoAudioServicesPrefetchingTheSameEffectRenderItOnce) {
    ClipCache::SetDirectory({});
    for (auto& r : ClipRender::PendingEffects()) r->Get();  // what other tests left behind
    ClipLibrary a(root.string()), b(root.string());
    ClipPtr ca = a.Get("blip"), cb = b.Get("blip");
    EXPECT_FALSE(ca->ready());
    uint64_t r0 = rendered();
    {
        AudioSystem one(std::make_unique<NullAudioBackend>()), two(std::make_unique<NullAudioBackend>());
        one.PrefetchEffects();
        two.PrefetchEffects();
        one.WaitForRenders();
        two.WaitForRenders();
    }
    EXPECT_TRUE(ca->ready());
    EXPECT_TRUE(cb->ready());
    EXPECT_EQ(rendered(), r0 + 1);
}

// A backend that, like a real device, needs the samples when a voice starts.
class DeviceLikeBackend final : public AudioBackend {
public:
    NullAudioBackend inner;
    std::string_view name() const override { return "device-like"; }
    bool silent() const override { return false; }
    int maxVoices() const override { return inner.maxVoices(); }
    VoiceId Start(const ClipPtr& clip, const VoiceParams& p) override {
        if (clip && clip->int16Samples().empty()) return 0;
        return inner.Start(clip, p);
    }
    void Update(VoiceId v, const VoiceParams& p) override { inner.Update(v, p); }
    void SetPaused(VoiceId v, bool paused) override { inner.SetPaused(v, paused); }
    void Stop(VoiceId v) override { inner.Stop(v); }
    VoiceState State(VoiceId v) const override { return inner.State(v); }
    float PlaybackTime(VoiceId v) const override { return inner.PlaybackTime(v); }
    void SetListener(const ListenerParams& l) override { inner.SetListener(l); }
    void Advance(float dt) override { inner.Advance(dt); }
    std::optional<VoiceParams> Inspect(VoiceId v) const override { return inner.Inspect(v); }
};

TEST_F(ClipCacheFiles, SoundsAskedForBeforeTheyAreMadePlay) {
    ClipCache::SetDirectory({});
    auto owned = std::make_unique<DeviceLikeBackend>();
    DeviceLikeBackend& device = *owned;
    AudioSystem audio(std::move(owned));
    ClipLibrary lib(root.string());
    ClipPtr effect = lib.Get("blip"), music = lib.Get("loop");
    ASSERT_FALSE(effect->ready());
    ASSERT_FALSE(music->ready());

    // An effect in the very first frame is made on the spot and plays at once.
    SourceId sfx = audio.CreateSource();
    EXPECT_TRUE(audio.PlayOneShot(sfx, effect));
    EXPECT_TRUE(effect->ready());
    EXPECT_EQ(device.inner.Starts("blip").size(), 1u);

    // A loop goes to the worker and starts once it is there; it counts as playing meanwhile.
    SourceId bgm = audio.CreateSource({.clip = music, .loop = true});
    EXPECT_TRUE(audio.Play(bgm));
    EXPECT_TRUE(audio.IsPlaying(bgm));
    EXPECT_EQ(audio.WaitingVoices(), 1);
    audio.WaitForRenders();
    EXPECT_TRUE(music->ready());
    audio.Update(0.016f);
    ASSERT_EQ(device.inner.Starts("loop").size(), 1u);
    EXPECT_TRUE(device.inner.Starts("loop")[0].params.loop);
    EXPECT_EQ(audio.WaitingVoices(), 0);
    EXPECT_TRUE(audio.IsPlaying(bgm));

    // Stopped while waiting: it never starts.
    write("loop.json", loopText(testName + "-second"));
    ClipLibrary other(root.string());
    ClipPtr music2 = other.Get("loop");
    SourceId later = audio.CreateSource({.clip = music2, .loop = true});
    audio.Play(later);
    audio.Stop(later);
    EXPECT_FALSE(audio.IsPlaying(later));
    audio.WaitForRenders();
    audio.Update(0.016f);
    EXPECT_EQ(device.inner.Starts("loop").size(), 1u);

    // The silent backend needs no samples: it starts everything at once and renders nothing.
    AudioSystem silent(std::make_unique<NullAudioBackend>());
    write("loop.json", loopText(testName + "-third"));
    ClipPtr music3 = ClipLibrary(root.string()).Get("loop");
    SourceId quiet = silent.CreateSource({.clip = music3, .loop = true});
    EXPECT_TRUE(silent.Play(quiet));
    EXPECT_EQ(silent.recorder()->Starts("loop").size(), 1u);
    EXPECT_FALSE(music3->ready());
}

TEST_F(ClipCacheFiles, AnEffectAskedForInTheFirstFramePlaysInIt) {
    World world;
    auto owned = std::make_unique<DeviceLikeBackend>();
    DeviceLikeBackend& device = *owned;
    auto* audio = world.GetSubsystem<AudioSubsystem>();
    ASSERT_TRUE(audio);
    audio->UseSystem(std::make_unique<AudioSystem>(std::move(owned)));
    ClipPtr effect = ClipLibrary(root.string()).Get("blip");
    ASSERT_FALSE(effect->ready());
    GameObject* go = world.CreateGameObject("Speaker");
    auto* source = go->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->PlayOneShot(effect);
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(device.inner.Starts("blip").size(), 1u);
    EXPECT_TRUE(source->isPlaying());
}

}  // namespace
}  // namespace engine
