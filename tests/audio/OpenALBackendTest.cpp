// The OpenAL Soft backend against real OpenAL: its "null" driver (no sound card needed) for the
// parameter mapping, its "wave" driver for an end-to-end recording, and a driver that cannot
// open for the fall-back (and what it prints). OpenAL reads its driver choice once per process,
// so those run in a child process of this test program.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/ClipCache.h"
#include "platform/audio/ClipRender.h"
#include "platform/audio/OpenALBackend.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Runs one test of this program in a child with extra environment; returns its exit status.
// With `stderrPath` the child's standard error goes to that file.
int runChild(const std::string& filter, const std::vector<std::pair<std::string, std::string>>& env,
             const std::vector<std::string>& unset = {}, const std::string& stderrPath = {}) {
    pid_t pid = fork();
    if (pid == 0) {
        for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
        for (const auto& k : unset) unsetenv(k.c_str());
        if (!stderrPath.empty() && !std::freopen(stderrPath.c_str(), "w", stderr)) _exit(126);
        std::string arg = "--gtest_filter=" + filter;
        char* argv[] = {const_cast<char*>("test_audio"), arg.data(), nullptr};
        execv("/proc/self/exe", argv);
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool isChild(const char* role) {
    const char* v = std::getenv("FB_AUDIO_CHILD");
    return v && std::string(v) == role;
}

ClipPtr tone(std::string name, float freq, float seconds, int rate = 44100) {
    std::vector<float> s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(6.2831853f * freq * i / rate);
    return AudioClip::FromFloat(std::move(name), 1, rate, std::move(s));
}

struct OpenAL : ::testing::Test {
    void SetUp() override {
        setenv("ALSOFT_DRIVERS", "null", 0);
        std::string error;
        backend = CreateOpenALBackend(&error);
        ASSERT_TRUE(backend) << error;
    }
    std::unique_ptr<AudioBackend> backend;
};

TEST_F(OpenAL, ParametersReachTheSource) {
    ClipPtr clip = tone("tone", 440, 2.0f);
    VoiceParams p;
    p.gain = 0.35f;
    p.pitch = 1.5f;
    p.loop = true;
    p.spatialBlend = 1.0f;
    p.position = {3, 1, 7};
    p.minDistance = 4.0f;
    p.maxDistance = 60.0f;
    VoiceId v = backend->Start(clip, p);
    ASSERT_NE(v, 0u);
    auto got = backend->Inspect(v);
    ASSERT_TRUE(got);
    EXPECT_FLOAT_EQ(got->gain, 0.35f);
    EXPECT_FLOAT_EQ(got->pitch, 1.5f);
    EXPECT_TRUE(got->loop);
    EXPECT_FLOAT_EQ(got->spatialBlend, 1.0f);
    EXPECT_FLOAT_EQ(got->minDistance, 4.0f);  // the reference distance
    EXPECT_FLOAT_EQ(got->maxDistance, 60.0f);
    EXPECT_EQ(got->position, Vector3(3, 1, 7));
    EXPECT_EQ(backend->State(v), VoiceState::Playing);

    // Flat: relative to the listener, no rolloff.
    p.spatialBlend = 0.0f;
    p.loop = false;
    backend->Update(v, p);
    got = backend->Inspect(v);
    EXPECT_FLOAT_EQ(got->spatialBlend, 0.0f);
    EXPECT_FALSE(got->loop);
    // Partial blend scales the rolloff.
    p.spatialBlend = 0.25f;
    backend->Update(v, p);
    EXPECT_FLOAT_EQ(backend->Inspect(v)->spatialBlend, 0.25f);
}

TEST_F(OpenAL, PauseStopAndTheVoicesReturnToThePool) {
    ClipPtr clip = tone("tone", 440, 5.0f);
    VoiceId v = backend->Start(clip, {});
    backend->SetPaused(v, true);
    EXPECT_EQ(backend->State(v), VoiceState::Paused);
    backend->SetPaused(v, false);
    EXPECT_EQ(backend->State(v), VoiceState::Playing);
    backend->Stop(v);
    EXPECT_EQ(backend->State(v), VoiceState::Stopped);
    EXPECT_FALSE(backend->Inspect(v));
    // Far more voices over time than the pool holds: stopped ones are reused.
    for (int i = 0; i < backend->maxVoices() * 3; ++i) {
        VoiceId w = backend->Start(clip, {});
        ASSERT_NE(w, 0u) << i;
        backend->Stop(w);
    }
    // A full pool refuses rather than failing in AL.
    std::vector<VoiceId> all;
    for (int i = 0; i < backend->maxVoices(); ++i) all.push_back(backend->Start(clip, {}));
    EXPECT_EQ(std::count(all.begin(), all.end(), 0u), 0);
    EXPECT_EQ(backend->Start(clip, {}), 0u);
}

TEST_F(OpenAL, ShortClipEndsAndIsReaped) {
    ClipPtr clip = tone("blip", 880, 0.05f);
    VoiceId v = backend->Start(clip, {});
    ASSERT_NE(v, 0u);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (backend->State(v) != VoiceState::Stopped && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        backend->Advance(0.01f);
    }
    EXPECT_EQ(backend->State(v), VoiceState::Stopped);
}

TEST_F(OpenAL, Int16StereoAndFloatClipsUpload) {
    auto stereo = AudioClip::FromInt16("st", 2, 22050, std::vector<int16_t>(2000, 1000));
    EXPECT_NE(backend->Start(stereo, {}), 0u);
    EXPECT_NE(backend->Start(tone("f", 300, 0.1f), {}), 0u);
    auto empty = AudioClip::FromInt16("empty", 1, 22050, {});
    EXPECT_EQ(backend->Start(empty, {}), 0u);
    EXPECT_EQ(backend->Start(nullptr, {}), 0u);
}

// Once a made clip is in the device's buffer our copy goes; the clip plays on from the buffer.
TEST_F(OpenAL, AMadeClipsSamplesAreLetGoOnceUploaded) {
    const std::vector<int16_t> pcm(4410, 1200);
    auto render = ClipRender::Shared(ClipContentKey({"openal-upload-test"}), {1, 44100, 0, false},
                                     [&pcm](std::vector<float>&) { return RenderedClip{pcm, {}}; });
    ClipPtr clip = AudioClip::Deferred("made", render);
    ASSERT_EQ(clip->int16Samples(), pcm);
    VoiceId first = backend->Start(clip, {});
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(render->released());
    EXPECT_EQ(clip->frames(), pcm.size());
    backend->Stop(first);
    EXPECT_NE(backend->Start(clip, {}), 0u) << "the buffer plays again without our samples";
    EXPECT_TRUE(render->released());
}

// A long clip the sound cache holds plays from its file a few short buffers at a time: it
// never comes into memory whole, goes on past the buffers first queued, loops, and ends when
// told not to loop. A damaged file is never played: the clip is made again instead.
TEST_F(OpenAL, ALongCachedClipPlaysFromItsFile) {
    const fs::path dir = fs::path(FB_TEST_BINARY_DIR) / "openal_stream";
    fs::remove_all(dir);
    ClipCache::SetDirectory(dir);
    struct Reset {
        ~Reset() { ClipCache::SetDirectory({}); }
    } reset;
    constexpr int kRate = 8000;
    int makes = 0;
    auto render = ClipRender::Shared(ClipContentKey({"openal-stream-test"}), {1, kRate, 0, true},
                                     [&makes](std::vector<float>&) {
                                         ++makes;
                                         std::vector<int16_t> s(static_cast<size_t>(4.2 * kRate));
                                         for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(i % 2000);
                                         return RenderedClip{s, {}};
                                     });
    std::vector<float> scratch;
    ASSERT_TRUE(render->TryMake(scratch));
    ASSERT_TRUE(render->cached());
    render->Release();
    ClipPtr clip = AudioClip::Deferred("long", render);
    VoiceParams looping;
    looping.loop = true;
    VoiceId id = backend->Start(clip, looping);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(render->released()) << "played from the file, not from memory";
    EXPECT_TRUE(backend->Inspect(id)->loop);

    auto runFor = [&](double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until && backend->State(id) != VoiceState::Stopped) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            backend->Advance(0.02f);
        }
    };
    runFor(2.2);  // past the 1.5 s queued at the start
    EXPECT_EQ(backend->State(id), VoiceState::Playing);
    EXPECT_GT(backend->PlaybackTime(id), 1.2f);
    VoiceParams once = looping;
    once.loop = false;
    backend->Update(id, once);
    runFor(4.0);  // the rest of the clip, and the loop it no longer makes
    EXPECT_EQ(backend->State(id), VoiceState::Stopped);
    EXPECT_EQ(makes, 1);

    // A damaged file: not streamed, the clip made again and played from memory.
    const fs::path file = ClipCache::PathFor(render->key());
    {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(-3, std::ios::end);
        f.put('\x55');
    }
    ClipPtr again = AudioClip::Deferred("long again", render);
    EXPECT_NE(backend->Start(again, looping), 0u);
    EXPECT_EQ(makes, 2);
}

// -- fall-back when no device opens ----------------------------------------------------------

TEST(OpenALChild, NoDevice) {
    if (!isChild("nodevice")) GTEST_SKIP() << "runs as a child of OpenALProcess.NoDeviceFallsBackToSilence";
    LogCapture log;
    auto audio = AudioSystem::Create(AudioOutput::Device);
    ASSERT_NE(audio->recorder(), nullptr);
    EXPECT_TRUE(log.Contains("audio: no audio output device could be opened; running silent"));
    // And it keeps working: sounds are recorded, nothing crashes.
    SourceId s = audio->CreateSource({.clip = tone("t", 440, 0.1f)});
    EXPECT_TRUE(audio->Play(s));
    audio->Update(0.2f);
    EXPECT_FALSE(audio->IsPlaying(s));
    if (::testing::Test::HasFailure()) _exit(1);
}

TEST(OpenALProcess, NoDeviceFallsBackToSilence) {
    if (std::getenv("FB_AUDIO_CHILD")) GTEST_SKIP();
    EXPECT_EQ(runChild("OpenALChild.NoDevice", {{"FB_AUDIO_CHILD", "nodevice"}, {"ALSOFT_DRIVERS", "nosuchdriver"}}), 0);
}

// ALSA that finds no device prints its search on standard error, and OpenAL its own failure;
// only the game's own line may reach the terminal.
TEST(OpenALProcess, AFailingAlsaDeviceLeavesOnlyTheSilentLine) {
    if (std::getenv("FB_AUDIO_CHILD")) GTEST_SKIP();
    fs::path dir = fs::path(FB_TEST_BINARY_DIR) / ("alsa_quiet-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path conf = dir / "alsoft.conf", err = dir / "stderr.txt";
    std::ofstream(conf) << "[general]\ndrivers = alsa\n[alsa]\ndevice = no_such_pcm_device\n";
    ASSERT_EQ(runChild("OpenALChild.NoDevice", {{"FB_AUDIO_CHILD", "nodevice"}, {"ALSOFT_CONF", conf.string()},
                                               {"FB_TEST_LOG", "1"}},
                       {"ALSOFT_DRIVERS", "ALSOFT_LOGLEVEL"}, err.string()),
              0);
    std::ifstream in(err);
    std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(printed, "audio: no audio output device could be opened; running silent\n");
    if (!HasFailure()) fs::remove_all(dir);
}

// -- end to end through the wave driver ------------------------------------------------------

TEST(OpenALChild, Wave) {
    if (!isChild("wave")) GTEST_SKIP() << "runs as a child of OpenALProcess.WaveDriverRecordsWhatPlays";
    auto audio = AudioSystem::Create(AudioOutput::Device);
    ASSERT_EQ(audio->recorder(), nullptr) << "the wave driver did not open";
    // A 3D tone on the listener's right (+X, listener facing +Z) and nothing else.
    audio->SetListener({0, 0, 0}, Quaternion::identity());
    SourceId s = audio->CreateSource({.clip = tone("right", 440, 0.6f), .volume = 1.0f, .spatialBlend = 1.0f,
                                      .minDistance = 1.0f, .position = {2, 0, 0}});
    ASSERT_TRUE(audio->Play(s));
    for (int i = 0; i < 80 && audio->IsPlaying(s); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        audio->Update(0.01f);
    }
    audio.reset();  // closes the device and finishes the file
}

TEST(OpenALProcess, WaveDriverRecordsWhatPlays) {
    if (std::getenv("FB_AUDIO_CHILD")) GTEST_SKIP();
    fs::path dir = fs::path(FB_TEST_BINARY_DIR) / "wave_e2e";
    fs::create_directories(dir);
    fs::path wav = dir / "out.wav", conf = dir / "alsoft.conf";
    fs::remove(wav);
    std::ofstream(conf) << "[general]\ndrivers = wave\nfrequency = 44100\nchannels = stereo\n[wave]\nfile = "
                        << wav.string() << "\n";
    ASSERT_EQ(runChild("OpenALChild.Wave", {{"FB_AUDIO_CHILD", "wave"}, {"ALSOFT_CONF", conf.string()}},
                       {"ALSOFT_DRIVERS"}),
              0);
    std::string error;
    ClipPtr out = LoadWavFile(wav.string(), "out", &error);
    ASSERT_TRUE(out) << error;
    ASSERT_EQ(out->channels(), 2);
    double left = 0, right = 0;
    int crossings = 0;
    size_t first = 0, last = 0;
    for (size_t f = 1; f < out->frames(); ++f) {
        float l = out->Sample(f, 0), r = out->Sample(f, 1);
        left += l * l;
        right += r * r;
        if (std::fabs(r) > 0.01f) {
            if (!first) first = f;
            last = f;
        }
        crossings += out->Sample(f - 1, 1) < 0 && r >= 0;
    }
    ASSERT_GT(right, 0.0) << "the recording is silent";
    EXPECT_GT(right, left * 4.0) << "a source on the right should be heard on the right";
    double seconds = double(last - first) / out->frequency();
    EXPECT_NEAR(seconds, 0.6, 0.05);
    EXPECT_NEAR(crossings / seconds, 440.0, 15.0);
}

}  // namespace
}  // namespace engine
