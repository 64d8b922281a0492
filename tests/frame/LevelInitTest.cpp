/*
 * Loads small scenes around one LevelInit and checks what its fields bring about: managers made
 * from templates, the delayed music, the settings applied at scene start and the first screen. The
 * fixture writes the templates as asset files, Start wraps a JSON fragment into a scene and loads
 * it, and the tests then step the world and look at what is there. The spawn point tests build on
 * the same fixture and add two player templates. Files are read when a scene starts, so a test
 * that needs other content writes it before its load.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/camera/CameraFollow.h"
#include "game/base/AudioPlayer.h"
#include "game/level/GlobalGameSettings.h"
#include "game/level/LevelInit.h"
#include "game/level/PlayerSpawnPoint.h"
#include "game/ui/UIManager.h"
#include "game/input/InputManager.h"

using namespace engine;
using namespace game;

namespace {

struct Bootstrap : game::testing::GameFixture {
    void SetUp() override {
        GameFixture::SetUp();
        // The sound lasts about 0.11 s, and both names in the audio list below play it, so a test
        // can change LevelMusic without a second sound file.
        WriteAsset("sounds/tune.json", R"({"layers": [{"wave": "sine", "freq": 220, "envelope": {"attack": 0.01, "decay": 0.1}}]})");
        WriteAsset("templates/AudioPlayer.json", R"({"name": "AudioPlayer", "components": [
            {"type": "AudioSource", "outputAudioMixerGroup": "SFX"},
            {"type": "AudioPlayer", "AudioList": [{"name": "Music", "clip": ["tune"]}, {"name": "Theme", "clip": ["tune"]}]}]})");
        WriteAsset("templates/InputManager.json", R"({"name": "InputManager", "components": [{"type": "InputManager"}]})");
        // The two refs resolve to the children's ids inside this template. The odd spelling
        // FarstScren has to stay, because changer() writes exactly that name and a screen is found
        // by its UI_Name.
        WriteAsset("templates/UI.json", R"({"name": "UI", "components": [{"type": "UIManager", "UIMenus": [
              {"UI_Name": "FarstScren", "UI_Gameobject": {"ref": "first"}},
              {"UI_Name": "HUD", "UI_Gameobject": {"ref": "hud"}}]}],
            "children": [{"name": "FarstScren", "id": "first"}, {"name": "HUD", "id": "hud"}]})");
        WriteAsset("templates/GameCamera.json", R"({"name": "GameCamera", "components": [{"type": "CameraFollow"}]})");
    }

    // A scene of one bootstrap with the given fields, plus any further objects.
    bool Start(const std::string& levelInitFields, const std::string& more = "") {
        // A comma is put in only before text that is there: Start("") yields a bare LevelInit,
        // while one flag yields the type, a comma and the flag. Callers therefore pass fragments
        // without a comma at either end.
        std::string objects = R"([{"name": "Level", "components": [{"type": "LevelInit")" +
                              (levelInitFields.empty() ? "" : ", " + levelInitFields) + "}]}" +
                              (more.empty() ? "" : ", " + more) + "]";
        return LoadScene("Level", objects);
    }
    // Looked up anew at each call, because every Start replaces the scene and with it the
    // component.
    LevelInit* Bootstrapper() { return Find("Level")->GetComponent<LevelInit>(); }
    template <class T>
    size_t Count() {
        // The argument true takes inactive objects in as well; AnInactiveManagerDoesNotCount needs
        // that to see the sleeping manager beside the new one.
        return world->FindObjectsOfType<T>(true).size();
    }
    // Counts by object name, leaving out those already marked for destruction. The object is
    // called "Music" even when LevelMusic picks another entry, as the test with "Theme" shows.
    size_t MusicObjects() {
        size_t n = 0;
        world->ForEachObject([&](GameObject& o) { n += o.name == "Music" && !o.destroyRequested(); });
        return n;
    }
};

const char* const kAllFlags =
    R"("createAudioPlayer": true, "createInputManager": true, "createUI": true, "createGameCamera": true)";

}  // namespace

TEST_F(Bootstrap, FreshComponentHasTheDocumentedDefaults) {
    // Built outside any world, so this covers just the field defaults and the three plain setters,
    // with no scene start involved.
    LevelInit init;
    EXPECT_EQ(init.LevelMusic, "Music");
    EXPECT_EQ(init.showMenuAtStart1, "");
    EXPECT_TRUE(init.playMusic);
    EXPECT_FALSE(init.createInputManager || init.createUI || init.createAudioPlayer || init.createGameCamera);
    init.On();
    EXPECT_TRUE(init.createAudioPlayer);
    init.Off();
    EXPECT_FALSE(init.createAudioPlayer);
    init.changer();
    EXPECT_EQ(init.showMenuAtStart1, "FarstScren");
}

TEST_F(Bootstrap, CreatesTheMissingManagersFromTheirTemplatesAtTheOrigin) {
    ASSERT_TRUE(Start(kAllFlags));
    EXPECT_EQ(Count<AudioPlayer>(), 1u);
    EXPECT_EQ(Count<InputManager>(), 1u);
    EXPECT_EQ(Count<UIManager>(), 1u);
    EXPECT_EQ(Count<CameraFollow>(), 1u);
    EXPECT_EQ(Find("AudioPlayer")->transform().position(), Vector3::zero());
    EXPECT_EQ(Find("AudioPlayer")->transform().parent(), nullptr);
    // The new UI hid its screens when it was created, and no start screen was asked for.
    EXPECT_FALSE(Find("UI/FarstScren")->activeSelf());
    EXPECT_FALSE(Find("UI/HUD")->activeSelf());
}

TEST_F(Bootstrap, ASceneThatHasTheManagersGetsNoSecondCopy) {
    ASSERT_TRUE(Start(kAllFlags, R"({"name": "OwnAudio", "components": [{"type": "AudioSource"}, {"type": "AudioPlayer"}]},
        {"name": "OwnInput", "components": [{"type": "InputManager"}]},
        {"name": "OwnUI", "components": [{"type": "UIManager"}]},
        {"name": "OwnCamera", "components": [{"type": "CameraFollow"}]})"));
    EXPECT_EQ(Count<AudioPlayer>(), 1u);
    EXPECT_EQ(Count<InputManager>(), 1u);
    EXPECT_EQ(Count<UIManager>(), 1u);
    EXPECT_EQ(Count<CameraFollow>(), 1u);
    // The scene's own player is called OwnAudio, so an object of this name could only have come
    // from the template.
    EXPECT_EQ(Find("AudioPlayer"), nullptr);
}

TEST_F(Bootstrap, AnInactiveManagerDoesNotCount) {
    ASSERT_TRUE(Start(R"("createInputManager": true)",
                      R"({"name": "Sleeping", "active": false, "components": [{"type": "InputManager"}]})"));
    // One is the inactive manager of the scene, the other the copy from the template; the lookup
    // by name below finds that copy, since the first is called Sleeping.
    EXPECT_EQ(Count<InputManager>(), 2u);
    EXPECT_NE(Find("InputManager"), nullptr);
}

TEST_F(Bootstrap, FlagsOffCreateNothing) {
    ASSERT_TRUE(Start(""));
    // The counts are unsigned, so a sum of zero means that each of them is zero.
    EXPECT_EQ(Count<AudioPlayer>() + Count<InputManager>() + Count<UIManager>() + Count<CameraFollow>(), 0u);
    // Two seconds go past the one-second delay of the music, so a late start would be noticed too.
    StepSeconds(2);
    EXPECT_EQ(MusicObjects(), 0u);
}

TEST_F(Bootstrap, MusicStartsOneSecondOfGameTimeAfterTheSceneStarts) {
    ASSERT_TRUE(Start(R"("createAudioPlayer": true, "LevelMusic": "Theme")"));
    float firstSeen = -1;
    // Steps frame by frame to catch the first frame with music. If none starts within two seconds,
    // firstSeen stays at -1 and the lower bound below fails.
    while (world->time.time < 2 && firstSeen < 0) {
        Step();
        if (MusicObjects() > 0) firstSeen = world->time.time;
    }
    // The small allowance covers rounding in the summed frame times; the upper bound allows the
    // wait to end at most one frame late.
    EXPECT_GE(firstSeen, 1.0f - 1e-4f);
    EXPECT_LT(firstSeen, 1.0f + kFrame);
    StepSeconds(2);
    EXPECT_EQ(MusicObjects(), 1u);  // once
    auto* source = Find("Music")->GetComponent<AudioSource>();
    EXPECT_TRUE(source->isPlaying());
    // The tune is far shorter than the two seconds just stepped, so the source can still be
    // playing only because it loops.
    EXPECT_TRUE(source->loop);
}

TEST_F(Bootstrap, NoMusicWhileGameTimeStandsStill) {
    // Written before the load, because the settings take effect at scene start. With a scale of 0
    // the game clock stands, and the one-second wait for the music never runs out.
    WriteSettings("\"timeScale\": 0");
    ASSERT_TRUE(Start(R"("createAudioPlayer": true)"));
    EXPECT_EQ(world->time.timeScale, 0);
    StepSeconds(3);
    EXPECT_EQ(MusicObjects(), 0u);
}

TEST_F(Bootstrap, MusicNeedsAnAudioPlayerMadeByTheBootstrapItself) {
    // In the second row the scene's own player also has a "Music" entry. The silence there comes
    // from LevelInit not having made the player, not from a sound that is lacking.
    struct Case {
        const char* name;
        const char* fields;
        const char* more;
    } cases[] = {
        {"audio player flag off", R"("createAudioPlayer": false, "playMusic": true)", ""},
        {"scene brought its own", R"("createAudioPlayer": true)",
         R"({"name": "Own", "components": [{"type": "AudioSource"}, {"type": "AudioPlayer", "AudioList": [{"name": "Music", "clip": ["tune"]}]}]})"},
        {"music flag off", R"("createAudioPlayer": true, "playMusic": false)", ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Start(c.fields, c.more)) << c.name;
        StepSeconds(1.5f);
        EXPECT_EQ(MusicObjects(), 0u) << c.name;
    }
}

TEST_F(Bootstrap, MusicIsDroppedWhenTheSceneGoesFirst) {
    ASSERT_TRUE(Start(R"("createAudioPlayer": true)"));
    // Half of the wait is over when the scene is replaced; the 1.5 s after it go well past the
    // moment the music was due.
    StepSeconds(0.5f);
    ASSERT_TRUE(LoadScene("Empty", "[]"));
    StepSeconds(1.5f);
    EXPECT_EQ(MusicObjects(), 0u);
}

TEST_F(Bootstrap, SettingsApplyAtEverySceneStartAndAMissingAssetChangesNothing) {
    RemoveSettings();
    // Unusual values set by hand: a start that wrote defaults in place of the absent settings
    // would change them and fail the checks.
    world->time.timeScale = 0.5f;
    world->time.targetFrameRate = 144;
    ASSERT_TRUE(Start(""));
    EXPECT_FLOAT_EQ(world->time.timeScale, 0.5f);
    EXPECT_EQ(world->time.targetFrameRate, 144);

    // The same world now loads again with a settings file, and both hand-set values give way to
    // it.
    WriteSettings("\"timeScale\": 1.0, \"framerate\": 30");
    ASSERT_TRUE(Start(""));
    EXPECT_FLOAT_EQ(world->time.timeScale, 1.0f);
    EXPECT_EQ(world->time.targetFrameRate, 30);
}

TEST_F(Bootstrap, ShowsTheStartScreenOfTheNewUI) {
    ASSERT_TRUE(Start(R"("createUI": true, "showMenuAtStart1": "FarstScren")"));
    EXPECT_TRUE(Find("UI/FarstScren")->activeSelf());
    EXPECT_FALSE(Find("UI/HUD")->activeSelf());
}

TEST_F(Bootstrap, ChangerAfterTheStartLeavesTheScreensAlone) {
    ASSERT_TRUE(Start(R"("createUI": true, "showMenuAtStart1": "HUD")"));
    // The start screen is chosen once, at scene start. A later changer() alters the field alone,
    // and the 30 frames give a delayed reaction time to show.
    Bootstrapper()->changer();
    Step(30);
    EXPECT_EQ(Bootstrapper()->showMenuAtStart1, "FarstScren");
    EXPECT_TRUE(Find("UI/HUD")->activeSelf());
    EXPECT_FALSE(Find("UI/FarstScren")->activeSelf());
}

TEST_F(Bootstrap, AStartScreenWithoutAUIShowsNothing) {
    ASSERT_TRUE(Start(R"("showMenuAtStart1": "HUD")"));
    EXPECT_EQ(Count<UIManager>(), 0u);
    // A name with no UI to show it is passed over without a log line.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Bootstrap, AMissingTemplateLeavesTheSceneWithoutThatManager) {
    // SetUp has written the file already, so it is removed here, and the cache is cleared so that
    // a copy loaded earlier cannot stand in for it.
    std::filesystem::remove(root / "templates/InputManager.json");
    Resources::ClearCache();
    ASSERT_TRUE(Start(kAllFlags));
    EXPECT_EQ(Count<InputManager>(), 0u);
    EXPECT_EQ(Count<UIManager>(), 1u);
    EXPECT_EQ(Count<CameraFollow>(), 1u);
    EXPECT_TRUE(log.Contains("InputManager"));
}

// ---- the player spawn point ------------------------------------------------------------------

struct SpawnPoint : Bootstrap {
    void SetUp() override {
        // The base fixture has to run first: it sets up the asset folder these two templates are
        // written to. Both carry the Player tag, which the last spawn test searches for.
        Bootstrap::SetUp();
        WriteAsset("templates/Chosen.json", R"({"name": "Chosen", "tag": "Player"})");
        WriteAsset("templates/Default.json", R"({"name": "Default", "tag": "Player"})");
    }
};

TEST_F(SpawnPoint, SpawnsTheChosenCharacterElseTheDefaultAtItsPosition) {
    const char* spawn = R"({"name": "Spawn", "position": [4, 0, -1], "components": [
        {"type": "PlayerSpawnPoint", "defaultPlayerPrefab": "Default"}]})";
    ASSERT_TRUE(LoadScene("Spawn", std::string("[") + spawn + "]"));
    ASSERT_NE(Find("Default"), nullptr);
    EXPECT_EQ(Find("Default")->transform().position(), (Vector3{4, 0, -1}));

    // The choice is held in a static field, so it outlives the scene and is there when the second
    // spawn point starts. It wins over the default that the scene still names.
    GlobalGameSettings::Player1Prefab = Resources::Load<Prefab>("Chosen");
    ASSERT_TRUE(LoadScene("Spawn", std::string("[") + spawn + "]"));
    EXPECT_EQ(Find("Default"), nullptr);
    ASSERT_NE(Find("Chosen"), nullptr);
    EXPECT_EQ(Find("Chosen")->transform().position(), (Vector3{4, 0, -1}));
}

TEST_F(SpawnPoint, WithoutAnyTemplateItSaysSoAndSpawnsNothing) {
    ASSERT_TRUE(LoadScene("Spawn", R"([{"name": "Spawn", "components": [{"type": "PlayerSpawnPoint"}]}])"));
    // The text is compared as logged, including the two spaces before playerSpawnPoint.
    EXPECT_EQ(log.Count("Please assign a default player prefab in the  playerSpawnPoint"), 1);
    EXPECT_EQ(world->FindWithTag("Player"), nullptr);
}

TEST_F(Bootstrap, TheStartScreenShowsWhereverTheSceneListsItsUI) {
    const std::string ui = R"({"name": "UI", "components": [{"type": "UIManager", "UIMenus": [
          {"UI_Name": "FarstScren", "UI_Gameobject": {"ref": "first"}},
          {"UI_Name": "HUD", "UI_Gameobject": {"ref": "hud"}}]}],
        "children": [{"name": "FarstScren", "id": "first"}, {"name": "HUD", "id": "hud"}]})";
    const std::string level =
        R"({"name": "Level", "components": [{"type": "LevelInit", "showMenuAtStart1": "FarstScren"}]})";
    // Whichever object comes first in the scene, the UI's hiding of its screens must not undo the
    // start screen that LevelInit asked for.
    for (bool uiFirst : {true, false}) {
        SCOPED_TRACE(uiFirst ? "UI first" : "bootstrap first");
        // A new world for each order, so that nothing from the first pass can satisfy the second.
        world = std::make_unique<World>();
        ASSERT_TRUE(LoadScene("Level", "[" + (uiFirst ? ui + ", " + level : level + ", " + ui) + "]"));
        Step();
        EXPECT_TRUE(Find("UI/FarstScren")->activeInHierarchy());
        EXPECT_FALSE(Find("UI/HUD")->activeInHierarchy());
        EXPECT_EQ(Count<UIManager>(), 1u);
    }
}
