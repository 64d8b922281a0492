/*
 * Exercises AudioSystem's mixing and voice rules on a backend that records requests instead of
 * making sound. Tests create sources, play clips on them and step time by hand with Update, so no
 * result depends on a sound card or a real clock. They then check two sides: what the system
 * reports about a source, and what the backend was asked to start or now holds for a voice. Later
 * tests cover the distance curve, backend creation and the limits of the recorded history on their
 * own.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Log.h"
#include "TestClips.h"

namespace engine {
namespace {

using test::SilentClip;
using Op = NullAudioBackend::Op;

struct AudioMix : ::testing::Test {
    AudioSystem audio{std::make_unique<NullAudioBackend>(8)};
    // Members are initialised in declaration order, so this must stay below audio. The dereference
    // relies on recorder() being non-null, which holds here because the backend is the null one.
    NullAudioBackend& rec = *audio.recorder();
    ClipPtr shortClip = SilentClip("short", 0.5f);
    ClipPtr longClip = SilentClip("long", 2.0f);

    // Finds the voice through the start record but returns its current parameters from Inspect, so
    // changes made after the start show up. Call it while the voice is still live. If nothing was
    // started, the expectation fails and defaults come back, so the test doesn't read front() of
    // an empty list.
    VoiceParams only(std::string_view clip) {
        auto starts = rec.Starts(clip);
        EXPECT_EQ(starts.size(), 1u) << clip;
        return starts.empty() ? VoiceParams{} : *rec.Inspect(starts.front().voice);
    }
    void run(float seconds, float step = 0.01f) {
        // The small margin stops a rounding error in t from adding one more step when seconds is a
        // multiple of step. Otherwise the last step may overshoot.
        for (float t = 0; t < seconds - 1e-6f; t += step) audio.Update(step);
    }
};

TEST_F(AudioMix, ClipLengthDecidesWhenAVoiceEnds) {
    EXPECT_FLOAT_EQ(shortClip->length(), 0.5f);
    SourceId s = audio.CreateSource({.clip = shortClip});
    ASSERT_TRUE(audio.Play(s));
    run(0.49f);
    EXPECT_TRUE(audio.IsPlaying(s));
    // 0.49 + 0.02 = 0.51 s, one step past the 0.5 s clip.
    run(0.02f);
    EXPECT_FALSE(audio.IsPlaying(s));
    EXPECT_EQ(audio.ActiveVoices(), 0);
}

TEST_F(AudioMix, PitchShortensPlayback) {
    SourceId s = audio.CreateSource({.clip = longClip, .pitch = 2.0f});
    audio.Play(s);
    // At pitch 2 the 2.0 s clip lasts 1.0 s, so the checks fall at 0.99 s and 1.01 s.
    run(0.99f);
    EXPECT_TRUE(audio.IsPlaying(s));
    run(0.02f);
    EXPECT_FALSE(audio.IsPlaying(s));
}

TEST_F(AudioMix, OneShotsOverlapOnOneSourceAndNeverLoop) {
    SourceId s = audio.CreateSource({.clip = longClip, .volume = 0.5f, .loop = true});
    audio.Play(s);
    audio.PlayOneShot(s, shortClip, 1.0f);
    run(0.2f);
    audio.PlayOneShot(s, shortClip, 0.5f);
    EXPECT_EQ(audio.VoiceCount(s), 3);
    auto shots = rec.Starts("short");
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_FALSE(shots[0].params.loop);
    EXPECT_FALSE(shots[1].params.loop);
    // A one-shot's volume is the source's times its own scale: 0.5 * 1.0, then 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(shots[0].params.volume, 0.5f);
    EXPECT_FLOAT_EQ(shots[1].params.volume, 0.25f);
    EXPECT_TRUE(rec.Starts("long").front().params.loop);
    // The first one-shot ends at 0.5 s, the second at 0.7 s; the looping clip goes on.
    run(0.35f);
    EXPECT_EQ(audio.VoiceCount(s), 2);
    run(0.2f);
    EXPECT_EQ(audio.VoiceCount(s), 1);
    run(3.0f);
    EXPECT_TRUE(audio.IsPlaying(s));
}

TEST_F(AudioMix, LoopFlagStaysOnTheSourceForLaterPlaysButNotOneShots) {
    SourceId s = audio.CreateSource({.clip = shortClip});
    audio.PlayOneShot(s, shortClip);
    // Configure takes a whole settings object, so copy the current one and change a single field
    // to keep the rest.
    SourceSettings set = *audio.settings(s);
    set.loop = true;
    audio.Configure(s, set);
    audio.PlayOneShot(s, shortClip);
    audio.Play(s);
    auto starts = rec.Starts("short");
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_FALSE(starts[0].params.loop);
    EXPECT_FALSE(starts[1].params.loop);
    EXPECT_TRUE(starts[2].params.loop);
    run(5.0f);
    EXPECT_TRUE(audio.IsPlaying(s));
    // Both 0.5 s one-shots are long over after 5 s; only the looping main voice is left.
    EXPECT_EQ(audio.VoiceCount(s), 1);
}

TEST_F(AudioMix, VolumeChangesReachVoicesAlreadyPlaying) {
    SourceId s = audio.CreateSource({.volume = 1.0f});
    audio.PlayOneShot(s, longClip, 0.5f);
    SourceSettings set = *audio.settings(s);
    set.volume = 0.8f;
    audio.Configure(s, set);
    VoiceParams p = only("long");
    // The one-shot's scale outlives the change of source volume: 0.8 * 0.5 = 0.4. Gain equals
    // volume here because nothing else scales it.
    EXPECT_FLOAT_EQ(p.volume, 0.4f);
    EXPECT_FLOAT_EQ(p.gain, 0.4f);
}

TEST_F(AudioMix, MixerGroupsScaleTheirSourcesOnly) {
    SourceId music = audio.CreateSource({.clip = longClip, .volume = 0.7f, .loop = true, .group = "Music"});
    SourceId sfx = audio.CreateSource({.clip = shortClip, .volume = 0.9f, .group = "SFX"});
    SourceId plain = audio.CreateSource({.clip = SilentClip("plain", 1.0f)});
    audio.Play(music);
    audio.Play(sfx);
    audio.Play(plain);
    audio.SetGroupVolume("Music", 0.5f);
    audio.SetMasterVolume(0.8f);
    // Gain is the voice's volume times its group's volume times master, 0.28 here, while the
    // volume field checked below stays at 0.7.
    EXPECT_FLOAT_EQ(only("long").gain, 0.7f * 0.5f * 0.8f);
    EXPECT_FLOAT_EQ(only("short").gain, 0.9f * 0.8f);
    EXPECT_FLOAT_EQ(only("plain").gain, 0.8f);
    EXPECT_EQ(only("long").group, "Music");
    EXPECT_FLOAT_EQ(only("long").volume, 0.7f);
    // New voices start at the mixed gain too, and volumes stay within [0, 1].
    audio.SetGroupVolume("SFX", 3.0f);
    audio.PlayOneShot(sfx, SilentClip("later", 1.0f));
    // The group volume of 3.0 counts as 1.0, giving 0.72; unclamped the product would be 2.16.
    EXPECT_FLOAT_EQ(only("later").gain, 0.9f * 1.0f * 0.8f);
}

TEST_F(AudioMix, UnknownMixerGroupIsLoggedOnceAndPlaysThroughMaster) {
    LogCapture log;
    SourceId a = audio.CreateSource({.clip = shortClip, .group = "Sfx"});
    audio.CreateSource({.clip = shortClip, .group = "Sfx"});
    // Checked before any Play, so the message comes from creating the sources, and the second one
    // with the same name adds none.
    EXPECT_EQ(log.Count("audio: no mixer group named 'Sfx'; the source plays through master"), 1);
    audio.SetMasterVolume(0.5f);
    audio.Play(a);
    EXPECT_FLOAT_EQ(only("short").gain, 0.5f);
    EXPECT_FALSE(audio.SetGroupVolume("Nope", 0.1f));
}

TEST_F(AudioMix, ThreeDimensionalSettingsReachTheBackend) {
    SourceId s = audio.CreateSource({.clip = shortClip, .spatialBlend = 1.0f, .minDistance = 4.0f,
                                     .maxDistance = 50.0f, .position = {3, 0, -2}});
    audio.Play(s);
    VoiceParams p = only("short");
    EXPECT_FLOAT_EQ(p.spatialBlend, 1.0f);
    EXPECT_FLOAT_EQ(p.minDistance, 4.0f);
    EXPECT_FLOAT_EQ(p.maxDistance, 50.0f);
    EXPECT_EQ(p.position, Vector3(3, 0, -2));
    audio.SetPosition(s, {10, 1, 1});
    EXPECT_EQ(only("short").position, Vector3(10, 1, 1));
}

TEST_F(AudioMix, ImpossibleDistancesAreMadeUsable) {
    SourceId s = audio.CreateSource({.clip = shortClip, .spatialBlend = 2.0f, .minDistance = 0.0f, .maxDistance = -1.0f});
    audio.Play(s);
    VoiceParams p = only("short");
    EXPECT_FLOAT_EQ(p.spatialBlend, 1.0f);
    // The minimum is the reference distance of the rolloff, so zero would leave nothing to scale
    // from.
    EXPECT_GT(p.minDistance, 0.0f);
    EXPECT_GE(p.maxDistance, p.minDistance);
}

// The expected gains fit minD / (minD + blend * (d - minD)), with d first clamped to [minD, maxD].
// In the last row that is 4 / (4 + 0.5 * 8) = 0.5; a plain average of full volume and the 3D gain
// of 1/3 would give about 0.67 instead.
TEST(DistanceGain, InverseClampedWithMinimumAsReference) {
    struct Case {
        float distance, minD, maxD, blend, gain;
    } cases[] = {
        {0.0f, 4.0f, 500.0f, 1.0f, 1.0f},    // inside the minimum distance: full volume
        {4.0f, 4.0f, 500.0f, 1.0f, 1.0f},
        {8.0f, 4.0f, 500.0f, 1.0f, 0.5f},    // twice the reference distance: half
        {40.0f, 4.0f, 500.0f, 1.0f, 0.1f},
        {80.0f, 4.0f, 20.0f, 1.0f, 0.2f},    // clamped at the maximum distance
        {40.0f, 4.0f, 500.0f, 0.0f, 1.0f},   // flat sounds do not attenuate
        {12.0f, 4.0f, 500.0f, 0.5f, 0.5f},   // half blend: half the rolloff
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DistanceGain(c.distance, c.minD, c.maxD, c.blend), c.gain, 1e-6f)
            << c.distance << " " << c.minD << " " << c.maxD << " " << c.blend;
}

TEST_F(AudioMix, PauseHoldsEveryVoiceAndPlayResumes) {
    SourceId s = audio.CreateSource({.clip = shortClip});
    audio.Play(s);
    audio.PlayOneShot(s, longClip);
    run(0.2f);
    audio.Pause(s);
    EXPECT_FALSE(audio.IsPlaying(s));
    EXPECT_TRUE(audio.IsPaused(s));
    // Longer than either clip, so a voice that kept running while paused would be gone by the
    // count below.
    run(5.0f);
    EXPECT_EQ(audio.VoiceCount(s), 2);
    EXPECT_TRUE(audio.Play(s));  // resumes rather than restarts
    EXPECT_NEAR(audio.Time(s), 0.2f, 1e-4f);
    // 0.2 + 0.31 = 0.51 s of played time ends the 0.5 s clip; the 2 s one-shot goes on.
    run(0.31f);
    EXPECT_EQ(audio.VoiceCount(s), 1);  // the main clip ended where it would have
}

TEST_F(AudioMix, PlayRestartsAndStopSilencesEverything) {
    SourceId s = audio.CreateSource({.clip = longClip});
    audio.Play(s);
    run(0.5f);
    audio.Play(s);
    // Unlike Play on a paused source, Play on a running one goes back to the start, and the old
    // main voice is replaced rather than layered.
    EXPECT_NEAR(audio.Time(s), 0.0f, 1e-6f);
    EXPECT_EQ(audio.VoiceCount(s), 1);
    audio.PlayOneShot(s, shortClip);
    audio.Stop(s);
    EXPECT_FALSE(audio.IsPlaying(s));
    EXPECT_EQ(audio.ActiveVoices(), 0);
}

TEST_F(AudioMix, NewClipStopsTheMainVoiceButNotOneShots) {
    SourceId s = audio.CreateSource({.clip = longClip, .loop = true});
    audio.Play(s);
    audio.PlayOneShot(s, shortClip);
    SourceSettings set = *audio.settings(s);
    set.clip = SilentClip("other", 1.0f);
    audio.Configure(s, set);
    EXPECT_EQ(audio.VoiceCount(s), 1);
    // The remaining one-shot alone makes the source count as playing; the new clip does not start
    // by itself.
    EXPECT_TRUE(audio.IsPlaying(s));
}

TEST_F(AudioMix, PlayWithoutClipOrSourceDoesNothing) {
    SourceId s = audio.CreateSource();
    EXPECT_FALSE(audio.Play(s));
    EXPECT_FALSE(audio.PlayOneShot(s, nullptr));
    EXPECT_FALSE(audio.Play(999));
    audio.DestroySource(999);
    // Neither the refused plays nor creating a source sends the backend a request.
    EXPECT_TRUE(rec.requests().empty());
}

TEST_F(AudioMix, DestroyingASourceStopsItsVoices) {
    SourceId s = audio.CreateSource({.clip = longClip, .loop = true});
    audio.Play(s);
    audio.PlayOneShot(s, shortClip);
    audio.DestroySource(s);
    EXPECT_EQ(audio.ActiveVoices(), 0);
    EXPECT_FALSE(audio.HasSource(s));
}

TEST_F(AudioMix, FullBackendCutsTheOldestOneShotButNeverALoop) {
    SourceId music = audio.CreateSource({.clip = longClip, .loop = true});
    audio.Play(music);
    SourceId sfx = audio.CreateSource();
    // Seven one-shots plus the music fill all 8 voices. Distinct names let the oldest be found
    // again afterwards.
    for (int i = 0; i < 7; ++i) audio.PlayOneShot(sfx, SilentClip("shot" + std::to_string(i), 1.0f));
    EXPECT_EQ(audio.ActiveVoices(), 8);
    audio.PlayOneShot(sfx, SilentClip("extra", 1.0f));
    EXPECT_EQ(audio.ActiveVoices(), 8);
    // The start record outlives the voice, so it still gives the id of the voice that was cut. The
    // music is older than shot0 but is passed over because it loops.
    EXPECT_EQ(rec.voices().count(rec.Starts("shot0").front().voice), 0u);
    EXPECT_TRUE(audio.IsPlaying(music));

    // Every voice a loop: the new sound is refused, once logged.
    AudioSystem loops{std::make_unique<NullAudioBackend>(2)};
    for (int i = 0; i < 2; ++i) loops.Play(loops.CreateSource({.clip = longClip, .loop = true}));
    LogCapture log;
    EXPECT_FALSE(loops.PlayOneShot(loops.CreateSource(), shortClip));
    EXPECT_FALSE(loops.PlayOneShot(loops.CreateSource(), shortClip));
    EXPECT_EQ(log.Count("audio: every voice is busy with a looping sound; a sound was dropped"), 1);
}

TEST(AudioSystemCreate, NullOutputRecords) {
    auto audio = AudioSystem::Create(AudioOutput::Null);
    ASSERT_NE(audio->recorder(), nullptr);
    EXPECT_TRUE(audio->backend().silent());
    EXPECT_EQ(audio->backend().name(), "null");
}

TEST(NullAudioHistory, AnHourOfRequestsKeepsTheLatestAndCountsThemAll) {
    // A soak's worth of one-shots: the record stays bounded, the newest are the ones kept and
    // the counts still say how many there were.
    NullAudioBackend rec(4);
    ClipPtr clip = SilentClip("step", 0.1f);
    constexpr int kPlays = 20000;
    for (int i = 0; i < kPlays; ++i) {
        VoiceParams p;
        // The volume doubles as a serial number, so the last entry kept can be recognised: 19999 /
        // 20000.
        p.volume = static_cast<float>(i) / kPlays;
        // Stopping each voice at once keeps the four-voice backend from filling up.
        rec.Stop(rec.Start(clip, p));
    }
    EXPECT_GE(rec.requests().size(), NullAudioBackend::kHistory);
    // The record may grow past kHistory, but never beyond twice that, although 40000 requests were
    // made.
    EXPECT_LE(rec.requests().size(), 2 * NullAudioBackend::kHistory);
    EXPECT_EQ(rec.requestCount(Op::Start), static_cast<uint64_t>(kPlays));
    EXPECT_EQ(rec.requestCount(Op::Stop), static_cast<uint64_t>(kPlays));
    ASSERT_FALSE(rec.Starts("step").empty());
    EXPECT_FLOAT_EQ(rec.Starts("step").back().params.volume, static_cast<float>(kPlays - 1) / kPlays);
    EXPECT_EQ(rec.requests().back().op, Op::Stop);
    // Clearing resets the running counts as well as the entries.
    rec.ClearRequests();
    EXPECT_TRUE(rec.requests().empty());
    EXPECT_EQ(rec.requestCount(Op::Start), 0u);
}

}  // namespace
}  // namespace engine
