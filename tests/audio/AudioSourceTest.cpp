/*
 * Plays silent clips through AudioSource components in a World whose backend records instead of
 * making sound, and compares the recorded starts, voices and listener with what the components
 * were told. Play reaches the recorder at once, while later changes to fields and positions arrive
 * when the world steps. Time moves only through those steps, mostly of 0.02 s, so the moment a
 * clip ends can be worked out from the number of frames. The last tests look at the reflected
 * names scene files use and at a backend exchanged under a living source.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSubsystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/World.h"
#include "TestClips.h"

namespace engine {
namespace {

using test::SilentClip;

// `world` has to stay declared before `audio`, whose initializer asks it for the subsystem;
// members are initialized in the order of declaration.
struct AudioScene : ::testing::Test {
    World world;
    AudioSubsystem* audio = world.GetSubsystem<AudioSubsystem>();
    // Dereferences without a check. It relies on the world's default backend being the recording
    // one, which the first test below confirms.
    NullAudioBackend& rec() { return *audio->system().recorder(); }
    // At the default step 50 frames are one second.
    void frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }
};

TEST_F(AudioScene, TheWorldHasASilentRecordingAudioService) {
    ASSERT_NE(audio, nullptr);
    EXPECT_NE(audio->system().recorder(), nullptr);
}

TEST_F(AudioScene, PositionedSoundOnATemporaryObject) {
    // What a positioned effect does: a child object placed in the world with a 3D source.
    GameObject* parent = world.CreateGameObject("Level");
    parent->transform().SetPosition({10, 0, 0});
    GameObject* go = world.CreateGameObject("Drop", &parent->transform());
    // Sets a world position although the object has a parent at x = 10, so the sound is expected
    // at x = 12 and not at 22.
    go->transform().SetPosition({12, 1, -3});
    auto* src = go->AddComponent<AudioSource>();
    src->clip = SilentClip("drop", 0.4f);
    src->spatialBlend = 1.0f;
    src->minDistance = 4.0f;
    src->volume = 0.9f * 0.8f;
    src->outputAudioMixerGroup = "SFX";
    src->Play();
    // No frame has been stepped yet, so these are the settings at the moment of Play.
    auto starts = rec().Starts("drop");
    ASSERT_EQ(starts.size(), 1u);
    const VoiceParams& p = starts[0].params;
    EXPECT_EQ(p.position, Vector3(12, 1, -3));
    EXPECT_FLOAT_EQ(p.spatialBlend, 1.0f);
    EXPECT_FLOAT_EQ(p.minDistance, 4.0f);
    EXPECT_FLOAT_EQ(p.volume, 0.72f);
    EXPECT_EQ(p.group, "SFX");
    EXPECT_FALSE(p.loop);
    EXPECT_TRUE(src->isPlaying());
    frames(19);  // 0.38 s
    EXPECT_TRUE(src->isPlaying());
    // 21 frames make 0.42 s, past the clip's 0.4 s. Stopping at 20 would land right on the end,
    // where rounding could decide the result.
    frames(2);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioScene, FieldChangesAndMovementReachPlayingSoundsAtTheEndOfTheFrame) {
    GameObject* go = world.CreateGameObject("Emitter");
    auto* src = go->AddComponent<AudioSource>();
    src->clip = SilentClip("hum", 1.0f);
    src->loop = true;
    src->spatialBlend = 1.0f;
    // Played before the changes below, so the values checked later can only have come from the
    // update at the end of the frame.
    src->Play();
    go->transform().SetPosition({5, 0, 0});
    src->volume = 0.25f;
    src->pitch = 1.25f;
    frames(1);
    VoiceId v = rec().Starts("hum").at(0).voice;
    // Starts() keeps the settings a sound began with; Inspect() gives the voice's current ones,
    // which are the ones that must have changed.
    VoiceParams p = *rec().Inspect(v);
    EXPECT_EQ(p.position, Vector3(5, 0, 0));
    EXPECT_FLOAT_EQ(p.volume, 0.25f);
    EXPECT_FLOAT_EQ(p.pitch, 1.25f);
    EXPECT_TRUE(p.loop);
    // 4 s, four times the clip's length, so only looping can keep it playing.
    frames(200);
    EXPECT_TRUE(src->isPlaying());
}

TEST_F(AudioScene, OneShotsOverlapOnTheComponent) {
    auto* src = world.CreateGameObject("Indicator")->AddComponent<AudioSource>();
    ClipPtr red = SilentClip("red", 0.3f);
    src->PlayOneShot(red);
    frames(5);
    // Starts at 0.1 s with half volume, as a second voice beside the first.
    src->PlayOneShot(red, 0.5f);
    EXPECT_EQ(audio->system().VoiceCount(src->sourceId()), 2);
    EXPECT_FLOAT_EQ(rec().Starts("red").at(1).params.volume, 0.5f);
    // 16 frames in all, 0.32 s: past the first sound's end and well before the second's.
    frames(11);  // the first ended at 0.3 s, the second plays until 0.4 s
    EXPECT_EQ(audio->system().VoiceCount(src->sourceId()), 1);
    EXPECT_TRUE(src->isPlaying());
}

TEST_F(AudioScene, PlayOnAwakeWhenTheObjectBecomesActive) {
    GameObject* go = world.CreateGameObject("Music");
    // Deactivated before the component is added, so that the clip is already set when the object
    // first becomes active. On an active object that moment would pass with nothing to play.
    go->SetActive(false);
    auto* src = go->AddComponent<AudioSource>();
    src->clip = SilentClip("tune", 2.0f);
    src->loop = true;
    EXPECT_FALSE(src->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(src->isPlaying());
    // Deactivating silences it, like a disabled source; reactivating plays it again.
    go->SetActive(false);
    EXPECT_FALSE(src->isPlaying());
    src->Play();  // an inactive source does not play
    EXPECT_FALSE(src->isPlaying());
    // Plays because of playOnAwake, not because of the refused Play() above.
    go->SetActive(true);
    EXPECT_TRUE(src->isPlaying());

    auto* quiet = world.CreateGameObject("Quiet")->AddComponent<AudioSource>();
    quiet->playOnAwake = false;
    quiet->clip = SilentClip("x", 1.0f);
    quiet->SetEnabled(false);
    // Enabling is another moment at which playOnAwake counts. By now the clip is set, so the false
    // flag alone keeps it silent.
    quiet->SetEnabled(true);
    EXPECT_FALSE(quiet->isPlaying());
}

TEST_F(AudioScene, DestroyingTheObjectStopsItsSounds) {
    GameObject* go = world.CreateGameObject("Temp");
    auto* src = go->AddComponent<AudioSource>();
    src->clip = SilentClip("loop", 1.0f);
    src->loop = true;
    src->Play();
    src->PlayOneShot(SilentClip("shot", 1.0f));
    EXPECT_EQ(audio->system().ActiveVoices(), 2);
    world.Destroy(go);
    // The check comes after the world has stepped once. At 0.02 s neither sound could have ended
    // by itself: one loops and the other lasts 1 s.
    frames(1);
    EXPECT_EQ(audio->system().ActiveVoices(), 0);
}

TEST_F(AudioScene, PauseAndStopFromTheComponent) {
    auto* src = world.CreateGameObject("Long")->AddComponent<AudioSource>();
    src->clip = SilentClip("long", 1.0f);
    src->Play();
    frames(10);
    src->Pause();
    // 2 s of pause, twice the length of the clip. Had its position kept moving, the sound would
    // have ended and UnPause would have nothing to resume.
    frames(100);
    EXPECT_FALSE(src->isPlaying());
    src->UnPause();
    EXPECT_TRUE(src->isPlaying());
    // 10 frames before the pause are 0.2 s; the paused time is not counted.
    EXPECT_NEAR(src->time(), 0.2f, 1e-3f);
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(src->time(), 0.0f);
}

TEST_F(AudioScene, TheActiveListenerFollowsItsObject) {
    GameObject* cam = world.CreateGameObject("Camera");
    cam->AddComponent<AudioListener>();
    cam->transform().SetPosition({1, 2, -10});
    cam->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    frames(1);
    EXPECT_EQ(rec().listener().position, Vector3(1, 2, -10));
    EXPECT_EQ(rec().listener().rotation, cam->transform().rotation());
    // A second, inactive listener is not heard.
    GameObject* other = world.CreateGameObject("Other");
    other->AddComponent<AudioListener>();
    other->transform().SetPosition({50, 0, 0});
    // With the camera's listener inactive the other one takes over. The camera is then moved as
    // well, so a listener that still followed it would report the origin and not x = 50.
    cam->SetActive(false);
    cam->transform().SetPosition({0, 0, 0});
    frames(1);
    EXPECT_EQ(rec().listener().position, Vector3(50, 0, 0));
}

TEST_F(AudioScene, SoundsIgnoreTheGameTimeScale) {
    world.time.timeScale = 0.0f;  // paused game: sounds still end in real time
    auto* src = world.CreateGameObject("Click")->AddComponent<AudioSource>();
    src->PlayOneShot(SilentClip("click", 0.1f));
    // 0.12 s of real time against a 0.1 s clip, while game time stands still at scale 0.
    frames(6);
    EXPECT_FALSE(src->isPlaying());
}

TEST(AudioComponents, FieldsAreReflectedForSceneFiles) {
    const TypeInfo* t = TypeRegistry::Find("AudioSource");
    ASSERT_NE(t, nullptr);
    // Scene files refer to fields and operations by these names, so renaming one breaks the data
    // that uses it.
    for (const char* f : {"clip", "volume", "pitch", "loop", "spatialBlend", "minDistance", "maxDistance",
                          "outputAudioMixerGroup", "playOnAwake"})
        EXPECT_NE(t->FindField(f), nullptr) << f;
    for (const char* op : {"Play", "Stop", "Pause", "UnPause"}) EXPECT_NE(t->FindOp(op), nullptr) << op;
    // The kind marks the field as a reference to an asset, not a plain value.
    EXPECT_EQ(t->FindField("clip")->type->kind, FieldKind::Asset);
    EXPECT_NE(TypeRegistry::Find("AudioListener"), nullptr);
}

TEST(AudioComponents, SwappingTheBackendKeepsSourcesWorking) {
    World world;
    auto* audio = world.GetSubsystem<AudioSubsystem>();
    // Created before the swap on purpose: a source that held on to the old system would play into
    // one that is gone.
    auto* src = world.CreateGameObject("S")->AddComponent<AudioSource>();
    src->clip = SilentClip("s", 1.0f);
    audio->UseSystem(std::make_unique<AudioSystem>(std::make_unique<NullAudioBackend>()));
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    // The recorder is fetched again after the swap and belongs to the new backend, so the one
    // start it holds shows where the sound went.
    EXPECT_EQ(audio->system().recorder()->Starts("s").size(), 1u);
}

}  // namespace
}  // namespace engine
