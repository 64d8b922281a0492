/*
 * Checks how UISceneLoader changes scene: a call starts a wait of one second of game time, a fader
 * if present turns the view black meanwhile, and the scene is replaced when the wait ends. The
 * fixture starts in scene A, with B and C as files to go to. The later tests cover the guard
 * against a second load, what stops a load and what does not, and the check of names written in
 * scene data.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/ui/UIFader.h"
#include "game/level/UISceneLoader.h"
#include "platform/ui/Image.h"

using namespace engine;
using namespace game;

namespace {

struct Loader : game::testing::GameFixture {
    UISceneLoader* loader = nullptr;
    Image* image = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        WriteAsset("scenes/B.json", R"({"objects": [{"name": "InB"}]})");
        WriteAsset("scenes/C.json", R"({"objects": [{"name": "InC"}]})");
    }
    void Start(bool withFader) {
        std::string objects = R"([{"name": "Loader", "components": [{"type": "UISceneLoader"}]})";
        if (withFader)
            objects += R"(, {"name": "Fader", "id": "f", "components": [
                {"type": "Image", "color": [0, 0, 0, 0], "enabled": false}, {"type": "UIFader", "img": {"ref": "f"}}]})";
        ASSERT_TRUE(LoadScene("A", objects + "]"));
        loader = Find("Loader")->GetComponent<UISceneLoader>();
        image = withFader ? Find("Fader")->GetComponent<Image>() : nullptr;
        // One frame passes before a test makes its call, so that the components have started.
        Step();
    }
    // Steps until the running scene changes; the game time it took since `from`.
    float UntilSceneChanges(float from, float limit = 3) {
        // Compares names, so it works only for a change to a differently named scene. With no
        // change it gives up at the limit and returns about 3, which fails a check against 1.0.
        const std::string scene = world->sceneName();
        while (world->sceneName() == scene && world->time.time < from + limit) Step();
        return world->time.time - from;
    }
};

}  // namespace

TEST_F(Loader, FadesToBlackAndLoadsOneSecondAfterTheCall) {
    Start(true);
    const float start = world->time.time;
    loader->LoadScene("B");
    EXPECT_TRUE(loader->loadInProgress());
    float blackAt = -1;
    while (world->sceneName() == "A" && world->time.time < start + 3) {
        Step();
        // Black comes at 0.8 s and the switch at 1 s. Testing blackAt first means the image is no
        // longer read once scene A, which owns it, has gone.
        if (blackAt < 0 && image && image->color.a >= 1.0f) blackAt = world->time.time - start;
    }
    EXPECT_NEAR(blackAt, 0.8f, 1.5f * kFrame);
    EXPECT_EQ(world->sceneName(), "B");
    EXPECT_NE(Find("InB"), nullptr);
    // The scene switches at the end of the frame in which the second is over.
    EXPECT_NEAR(world->time.time - start, 1.0f, 1.5f * kFrame);
}

TEST_F(Loader, ASecondLoadDuringTheWaitIsIgnored) {
    Start(true);
    const float start = world->time.time;
    loader->LoadScene("B");
    StepSeconds(0.5f);
    loader->LoadScene("C");
    // Measured from the first call: a second call that restarted the wait would give about 1.5 s,
    // and one that replaced the target would lead to C.
    EXPECT_NEAR(UntilSceneChanges(start), 1.0f, 1.5f * kFrame);
    EXPECT_EQ(world->sceneName(), "B");
}

TEST_F(Loader, AnotherLoaderMayStartItsOwnLoad) {
    Start(false);
    // The guard belongs to each loader, so a second one can begin while the first waits. B is due
    // at 1.0 s and C at 1.5 s; the check comes at 1.1 s.
    auto* other = world->CreateGameObject("Other")->AddComponent<UISceneLoader>();
    loader->LoadScene("B");
    StepSeconds(0.5f);
    other->LoadScene("C");
    EXPECT_TRUE(other->loadInProgress());
    StepSeconds(0.6f);
    EXPECT_EQ(world->sceneName(), "B");  // the first wait ended first; its scene replaced them both
}

TEST_F(Loader, WithoutAFaderTheSceneLoadsAfterTheSameWait) {
    Start(false);
    const float start = world->time.time;
    loader->LoadScene("C");
    EXPECT_NEAR(UntilSceneChanges(start), 1.0f, 1.5f * kFrame);
    EXPECT_EQ(world->sceneName(), "C");
}

TEST_F(Loader, AnUnknownSceneLeavesTheViewBlackAndTheLoaderReady) {
    Start(true);
    loader->LoadScene("Missing");
    StepSeconds(1.2f);
    EXPECT_EQ(world->sceneName(), "A");
    EXPECT_TRUE(log.Contains("Missing"));
    // The fade has ended at black and nothing clears it, since the scene that would have replaced
    // the view was not found.
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    EXPECT_FALSE(loader->loadInProgress());
    // The failed load released the guard, so the same loader can be used again.
    loader->LoadScene("B");
    StepSeconds(1.1f);
    EXPECT_EQ(world->sceneName(), "B");
}

TEST_F(Loader, DeactivationStopsTheLoadAndFreesTheLoader) {
    Start(false);
    loader->LoadScene("B");
    StepSeconds(0.5f);
    // Deactivating the object ends the waiting load and clears the guard at once, before any
    // further frame.
    loader->gameObject().SetActive(false);
    EXPECT_FALSE(loader->loadInProgress());
    // Now 1.5 s after the call, past the time B was due.
    StepSeconds(1);
    EXPECT_EQ(world->sceneName(), "A");
    loader->gameObject().SetActive(true);
    loader->LoadScene("C");
    StepSeconds(1.1f);
    EXPECT_EQ(world->sceneName(), "C");
}

TEST_F(Loader, TheWaitIsGameTime) {
    Start(false);
    // Set after Start, so the loader has begun normally and only its wait is held up.
    world->time.timeScale = 0;
    loader->LoadScene("B");
    StepSeconds(3);
    EXPECT_EQ(world->sceneName(), "A");
}

TEST_F(Loader, ADisabledLoaderKeepsItsLoadAndItsGuard) {
    Start(false);
    loader->LoadScene("B");
    StepSeconds(0.5f);
    // Unlike deactivating the object, disabling the component leaves the wait running: B still
    // arrives 1.1 s after the first call.
    loader->SetEnabled(false);
    EXPECT_TRUE(loader->loadInProgress());
    loader->LoadScene("C");  // still ignored
    StepSeconds(0.6f);
    EXPECT_EQ(world->sceneName(), "B");
}

// Names written in data resolve when their file loads: a scene to go to, a sound of the audio
// player, an animator parameter of the unit's controller. A misspelt one is a fault naming
// the file, the object, the component and the field; a right one is not.
TEST_F(Loader, NamesInDataAreCheckedWhenTheirSceneLoads) {
    // The audio player and the controller are written before the scene loads, as its names are
    // checked against them. The entry needs no clip, for the check goes by name.
    WriteAsset("templates/AudioPlayer.json", R"({"name": "AudioPlayer", "components": [
        {"type": "AudioPlayer", "AudioList": [{"name": "Punch"}]}]})");
    WriteAsset("anim/controllers/Fighter.json", R"({"parameters": {"Punch1": "trigger"}, "states": {"Idle": {}}})");
    // Each wrong name has a right one beside it: "B" is a scene from SetUp, "Punch" a listed
    // sound, "Punch1" a declared parameter. This shows that the check reports the misspelt ones
    // alone.
    EXPECT_FALSE(LoadScene("Street", R"([
      {"name": "Waves", "components": [{"type": "EnemyWaveSystem", "levelName": "LEVEL 99"}]},
      {"name": "Waves OK", "components": [{"type": "EnemyWaveSystem", "levelName": "B"}]},
      {"name": "Hero", "components": [{"type": "PlayerCombat", "hitVoiceSFX": "Punch", "dropSFX": "Pnuch",
        "PunchCombo": [{"animTrigger": "Punch1", "hitSFX": "Punch"}, {"animTrigger": "Puhnc2", "hitSFX": "Punch"}]}],
       "children": [{"name": "Model", "components": [{"type": "Animator", "controller": "Fighter"}]}]}])"));
    ASSERT_NE(Find("Hero"), nullptr) << "a fault of names is reported; the scene still loads";
    EXPECT_TRUE(log.Contains("Street.json: object 'Waves', component EnemyWaveSystem, levelName: no scene named 'LEVEL 99'"));
    EXPECT_FALSE(log.Contains("object 'Waves OK'"));
    EXPECT_TRUE(log.Contains("object 'Hero', component PlayerCombat, dropSFX: no sound named 'Pnuch' in the audio player"));
    // The index counts from zero, so [1] is the second attack of the combo.
    EXPECT_TRUE(log.Contains("object 'Hero', component PlayerCombat, PunchCombo[1].animTrigger: no animator parameter named 'Puhnc2'"));
    EXPECT_FALSE(log.Contains("PunchCombo[0]"));
    EXPECT_FALSE(log.Contains("hitVoiceSFX"));
}
