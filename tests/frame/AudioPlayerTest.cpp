/*
 * Checks how sounds are started by name, through the AudioPlayer itself and through the static
 * GlobalAudioPlayer calls that forward to the registered player. Each test builds a player from a
 * list of items, asks for a sound, then looks at three places: the clip starts recorded by the
 * null backend, the objects created in the world, and the captured log. Flat plays share the
 * player's own source, while positioned sounds and music get objects of their own. The player must
 * be made before a play call, and settings must be written or removed before the player is made.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/base/AudioPlayer.h"
#include "game/base/GlobalAudioPlayer.h"
#include "game/base/TimeToLive.h"
#include "platform/audio/AudioSubsystem.h"
#include "platform/audio/NullAudioBackend.h"

using namespace engine;
using namespace game;

namespace {

// A silent clip of `seconds` at 1 kHz, so lengths are exact.
ClipPtr Clip(const std::string& name, float seconds) {
    // The cast drops any fraction of a sample: 0.5 s becomes 500 zero samples.
    return AudioClip::FromInt16(name, 1, 1000, std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 0));
}

AudioItem Item(const std::string& name, std::vector<ClipPtr> clips, float volume = 1, bool loop = false,
               float minTime = 0) {
    AudioItem i;
    i.name = name;
    i.clip = std::move(clips);
    i.volume = volume;
    i.loop = loop;
    i.MinTimeBetweenCall = minTime;
    return i;
}

struct Audio : game::testing::GameFixture {
    AudioPlayer* player = nullptr;

    // An audio player on a child object, like a template copy placed under a level root.
    void MakePlayer(std::vector<AudioItem> items) {
        GameObject* level = world->CreateGameObject("Level");
        // Created asleep so that the mixer group and the item list are in place before the
        // components wake.
        GameObject* go = world->CreateAsleep("AudioPlayer", &level->transform());
        auto* source = go->AddComponent<AudioSource>();
        source->outputAudioMixerGroup = "SFX";
        player = go->AddComponent<AudioPlayer>();
        player->AudioList = std::move(items);
        world->Wake(*go);
    }
    NullAudioBackend& recorder() { return *world->GetSubsystem<AudioSubsystem>()->system().recorder(); }
    size_t Starts(const std::string& clip) { return recorder().Starts(clip).size(); }
    std::vector<GameObject*> Objects(const std::string& name) {
        std::vector<GameObject*> out;
        world->ForEachObject([&](GameObject& o) {
            // An object already marked for destruction can still be visited, so it is left out of
            // the count.
            if (o.name == name && !o.destroyRequested()) out.push_back(&o);
        });
        return out;
    }
};

}  // namespace

TEST_F(Audio, CreationRegistersAndTakesTheSettingsVolumes) {
    // Written first because the player takes its volumes while it is being created.
    WriteSettings("\"MusicVolume\": 0.5, \"SFXVolume\": 0.25");
    MakePlayer({});
    EXPECT_EQ(GlobalAudioPlayer::audioPlayer.get(), player);
    EXPECT_FLOAT_EQ(player->musicVolume, 0.5f);
    EXPECT_FLOAT_EQ(player->sfxVolume, 0.25f);
    EXPECT_EQ(player->source.get(), player->GetComponent<AudioSource>());
}

TEST_F(Audio, MissingSettingsLeaveBothFactorsAtOne) {
    RemoveSettings();
    MakePlayer({});
    EXPECT_FLOAT_EQ(player->musicVolume, 1.0f);
    EXPECT_FLOAT_EQ(player->sfxVolume, 1.0f);
}

TEST_F(Audio, FlatPlaysEveryMatchAndLeavesTheLastItemsSettingsOnTheSource) {
    // The default factors: music 0.7, effects 0.9.
    MakePlayer({Item("Hit", {Clip("hit_a", 0.1f)}, 0.5f, true), Item("Other", {Clip("other", 0.1f)}),
                Item("Hit", {Clip("hit_b", 0.1f)}, 0.2f, false)});
    // Both "Hit" items play in list order on one source, so the second leaves its own values
    // there: volume 0.9 * 0.2 = 0.18 and loop off.
    player->playSFX("Hit");
    EXPECT_EQ(Starts("hit_a"), 1u);
    EXPECT_EQ(Starts("hit_b"), 1u);
    EXPECT_EQ(Starts("other"), 0u);
    AudioSource& s = *player->source;
    EXPECT_FLOAT_EQ(s.volume, 0.9f * 0.2f);
    EXPECT_FALSE(s.loop);

    // A looping item leaves the shared source looping for later flat one-shots too.
    player->playSFX("Other");
    player->AudioList[1].loop = true;
    player->playSFX("Other");
    EXPECT_TRUE(s.loop);
    EXPECT_EQ(log.Count("no sfx found with name: Hit"), 0);
}

TEST_F(Audio, FlatPlayPicksAmongTheClipsAndSkipsItemsWithoutClips) {
    MakePlayer({Item("Step", {Clip("step_1", 0.1f), Clip("step_2", 0.1f), Clip("step_3", 0.1f)}),
                Item("Empty", {})});
    // With an even pick among three clips, the chance of never hearing a given one in 60 plays is
    // (2/3)^60, about 3 in 100 billion.
    for (int i = 0; i < 60; ++i) player->playSFX("Step");
    size_t a = Starts("step_1"), b = Starts("step_2"), c = Starts("step_3");
    EXPECT_EQ(a + b + c, 60u);
    EXPECT_GT(a, 0u);
    EXPECT_GT(b, 0u);
    EXPECT_GT(c, 0u);
    player->playSFX("Empty");  // bears the name, cannot be played: no sound, no fault line
    EXPECT_EQ(recorder().Starts().size(), 60u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Audio, UnknownNamesLogAndEmptyNamesAreIgnoredByTheEntryPoints) {
    MakePlayer({});
    GlobalAudioPlayer::PlaySFX("Nope");
    GlobalAudioPlayer::PlaySFXAtPosition("Nowhere", {1, 2, 3});
    GlobalAudioPlayer::PlaySFX("");
    GlobalAudioPlayer::PlaySFXAtPosition("", {1, 2, 3});
    // Comparing the whole log also proves that the two empty names added no line.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"no sfx found with name: Nope", "no sfx found with name: Nowhere"}));
}

TEST_F(Audio, PositionedPlaysAreRateLimitedPerItem) {
    MakePlayer({Item("Drop", {Clip("drop", 0.05f)}, 1, false, 0.2f)});
    // The gap is 0.2 s. 10.1 comes 0.1 s after the play at 10.0 and is refused; 10.25 comes 0.25 s
    // after it and plays. Had the refused call moved lastTimePlayed to 10.1, the last gap would be
    // 0.15 s and the third case would fail.
    struct Case {
        float at;
        bool plays;
    } cases[] = {{10.0f, true}, {10.1f, false}, {10.25f, true}};
    size_t expected = 0;
    for (const Case& c : cases) {
        world->time.time = c.at;  // the player reads the game time of the frame
        GlobalAudioPlayer::PlaySFXAtPosition("Drop", {0, 0, 0});
        if (c.plays) ++expected;
        EXPECT_EQ(Starts("drop"), expected) << "at " << c.at;
    }
    EXPECT_FLOAT_EQ(player->AudioList[0].lastTimePlayed, 10.25f);
    EXPECT_TRUE(log.Lines().empty());

    // lastTimePlayed starts at 0: during the first MinTimeBetweenCall seconds plays are refused.
    player->AudioList[0].lastTimePlayed = 0;
    world->time.time = 0.1f;
    player->playSFXAtPosition("Drop", {});
    EXPECT_EQ(Starts("drop"), expected);
}

TEST_F(Audio, ARefusedItemEndsTheWholeCall) {
    // The second "Boom" has no minimum gap and could play by itself; it stays silent because the
    // refusal of the first leaves the loop over the items.
    MakePlayer({Item("Boom", {Clip("boom_a", 0.1f)}, 1, false, 5), Item("Boom", {Clip("boom_b", 0.1f)})});
    world->time.time = 1;  // within 5 s of the first item's last play (0)
    player->playSFXAtPosition("Boom", {});
    EXPECT_EQ(Starts("boom_a"), 0u);
    EXPECT_EQ(Starts("boom_b"), 0u);
}

TEST_F(Audio, PositionedSoundObjectLivesForItsClip) {
    MakePlayer({Item("Thud", {Clip("thud", 0.5f)}, 0.5f)});
    player->sfxVolume = 0.8f;
    Step();
    const float start = world->time.time;
    player->playSFXAtPosition("Thud", {3, 1, -2});
    std::vector<GameObject*> made = Objects("Thud");
    ASSERT_EQ(made.size(), 1u);
    GameObject* sound = made[0];
    // Under the root of the player's own hierarchy, at the world position.
    EXPECT_EQ(sound->transform().parent(), &Find("Level")->transform());
    EXPECT_EQ(sound->transform().position(), (Vector3{3, 1, -2}));
    auto* s = sound->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->spatialBlend, 1.0f);
    EXPECT_FLOAT_EQ(s->minDistance, 4.0f);
    // Item volume 0.5 times the effects factor 0.8 set above.
    EXPECT_FLOAT_EQ(s->volume, 0.4f);
    EXPECT_EQ(s->outputAudioMixerGroup, "SFX");
    EXPECT_TRUE(s->isPlaying());
    ASSERT_NE(sound->GetComponent<TimeToLive>(), nullptr);
    EXPECT_FLOAT_EQ(sound->GetComponent<TimeToLive>()->LifeTime, 0.5f);

    // The Ref turns false once the object is destroyed, whereas the raw pointer must not be used
    // after that.
    Ref<GameObject> ref(sound);
    float lastSeen = start;
    // The two-second cap ends the loop even if the object is never removed, and the check below
    // then fails.
    while (ref && world->time.time < start + 2) {
        // Taken before the step, so it ends up as the last time at which the object still existed.
        lastSeen = world->time.time;
        Step();
    }
    EXPECT_FALSE(ref);
    // Gone at the end of the first frame that reaches 0.5 s after its first frame.
    EXPECT_NEAR(lastSeen - start, 0.5f, 1.5f * kFrame);
}

TEST_F(Audio, LoopingPositionedSoundsStayUnderTheGivenParent) {
    MakePlayer({Item("Hum", {Clip("hum", 0.2f)}, 1, true)});
    GameObject* car = world->CreateGameObject("Car");
    GlobalAudioPlayer::PlaySFXAtPosition("Hum", {1, 0, 0}, car);
    std::vector<GameObject*> made = Objects("Hum");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->transform().parent(), &car->transform());
    // A looping sound has no end to wait for, so it gets no TimeToLive and lasts until something
    // else removes it.
    EXPECT_EQ(made[0]->GetComponent<TimeToLive>(), nullptr);
    EXPECT_TRUE(made[0]->GetComponent<AudioSource>()->loop);
    // One second is five lengths of the 0.2 s clip, long enough for a lifetime taken from the clip
    // to have run out.
    StepSeconds(1);
    EXPECT_EQ(Objects("Hum").size(), 1u);
}

TEST_F(Audio, MusicMakesItsObjectWhetherOrNotTheNameIsKnown) {
    MakePlayer({Item("Music", {Clip("tune_a", 1), Clip("tune_b", 1)}, 0.5f)});
    GlobalAudioPlayer::PlayMusic("Music");
    GlobalAudioPlayer::PlayMusic("Unknown");
    std::vector<GameObject*> music = Objects("Music");
    // The unknown name makes a "Music" object as well, but its source never plays and nothing is
    // logged.
    ASSERT_EQ(music.size(), 2u);
    auto* s = music[0]->GetComponent<AudioSource>();
    EXPECT_EQ(music[0]->transform().parent(), nullptr);
    EXPECT_EQ(s->clip->name(), "tune_a");  // always the first clip
    EXPECT_TRUE(s->loop);
    EXPECT_FLOAT_EQ(s->volume, 0.5f * 0.7f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FALSE(music[1]->GetComponent<AudioSource>()->isPlaying());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Audio, TheLatestPlayerWinsAndADestroyedOneSilencesTheEntryPoints) {
    MakePlayer({Item("A", {Clip("first", 0.1f)})});
    AudioPlayer* first = player;
    // Waking a second player replaces the registered one, though the first is still in the world.
    MakePlayer({Item("A", {Clip("second", 0.1f)})});
    GlobalAudioPlayer::PlaySFX("A");
    EXPECT_EQ(Starts("first"), 0u);
    EXPECT_EQ(Starts("second"), 1u);

    world->Destroy(&player->gameObject());
    // The destruction is carried out during the step, so the entry points are tried only after it.
    Step();
    GlobalAudioPlayer::PlaySFX("A");
    GlobalAudioPlayer::PlayMusic("A");
    EXPECT_EQ(Starts("first"), 0u);  // the earlier player does not take over
    // With no registered player, not even the silent object of an unknown name is made.
    EXPECT_TRUE(Objects("Music").empty());
    EXPECT_NE(first, nullptr);
}

TEST_F(Audio, TimeToLiveRemovesItsObjectByNameToo) {
    GameObject* go = world->CreateGameObject("Effect");
    // Ten seconds is far beyond the two steps run here, so only the message can account for the
    // removal.
    go->AddComponent<TimeToLive>()->LifeTime = 10;
    Step();
    Ref<GameObject> ref(go);
    go->GetComponent<TimeToLive>()->SendMessage("DestroyGO");  // as an animation event would
    Step();
    EXPECT_FALSE(ref);
}
