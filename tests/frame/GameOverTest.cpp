/*
 * Plays the restart screen inside a small level built from JSON: a choice made by action event,
 * touch, key or direct call marks the restart as in progress and, about a second later, the
 * running scene loads again. Start builds the level and shows the screen; a test then makes its
 * choice, and AfterLoad steps until the old scene is gone. The level list is class-wide, not part
 * of the scene, so it is set before Start.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/ui/ButtonFlicker.h"
#include "game/level/GameOverScrn.h"
#include "game/level/GlobalGameSettings.h"
#include "game/input/InputManager.h"
#include "platform/audio/AudioSubsystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"

using namespace engine;
using namespace game;

namespace {

struct GameOver : game::testing::GameFixture {
    // Belongs to the scene loaded last, so it dangles once the restart has loaded; Start points it
    // at the new screen.
    GameOverScrn* screen = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        WriteAsset("sounds/ButtonStart.json", R"({"layers": [{"wave": "square", "freq": 660, "envelope": {"attack": 0.005, "decay": 0.08}}]})");
        // The scenes a wrong advance would open do exist, so AfterLoad would report their name
        // rather than a failed load.
        for (const char* s : {"Next1", "Next2"}) WriteAsset(std::string("scenes/") + s + ".json", R"({"objects": []})");
    }

    // The restart screen of a level, inactive until shown, with its button and labels.
    void Start(bool withSubtext = true) {
        std::string screen = R"({"name": "GameOver", "active": false, "components": [{"type": "GameOverScrn",
              "text": {"ref": "prompt"}, )" + std::string(withSubtext ? R"("subtext": {"ref": "prompt"}, )" : "") + R"(
              "ColorTransition": {"colorKeys": [{"color": "#FF0000", "time": 0}, {"color": "#0000FF", "time": 1}]}}],
            "children": [
              {"name": "Prompt", "id": "prompt", "components": [{"type": "Text"}]},
              {"name": "Button", "components": [{"type": "ButtonFlicker", "buttonText": {"ref": "label"}}],
               "children": [{"name": "Label", "id": "label", "components": [{"type": "Text", "text": "RESTART"}]}]}
            ]})";
        ASSERT_TRUE(LoadScene("Level", R"([{"name": "Audio", "components": [{"type": "AudioSource"},
            {"type": "AudioPlayer", "AudioList": [{"name": "ButtonStart", "clip": ["ButtonStart"]}]}]},
            {"name": "Input", "components": [{"type": "InputManager"}]}, )" + screen + "]"));
        // The audio player and input manager get a frame before the screen wakes. No frame follows
        // SetActive, so the prompt that tests read straight after Start must be written during
        // activation itself.
        Step();
        Find("GameOver")->SetActive(true);
        this->screen = Find("GameOver")->GetComponent<GameOverScrn>();
    }
    std::string Prompt() { return Find("GameOver/Prompt")->GetComponent<Text>()->text; }
    size_t Clicks() {
        return world->GetSubsystem<AudioSubsystem>()->system().recorder()->Starts("ButtonStart").size();
    }
    // Fills the class-wide list with Next0, Next1 and so on. current is not checked against count,
    // which lets a case ask for level 7 of 3.
    void SetLevels(int count, int current) {
        GlobalGameSettings::LevelData.clear();
        for (int i = 0; i < count; ++i) {
            LevelData d;
            d.sceneToLoad = "Next" + std::to_string(i);
            d.levelId = i;
            GlobalGameSettings::LevelData.push_back(d);
        }
        GlobalGameSettings::currentLevelId = current;
    }
    // Steps until a load has happened (or `seconds` passed); the scene then running.
    std::string AfterLoad(float seconds = 1.2f) {
        // A restart loads Level over Level, so the scene name alone can't show that a load took
        // place. The Ref to the old screen can: it turns false when that object is destroyed.
        Ref<GameObject> marker(Find("GameOver"));
        const float end = world->time.time + seconds;
        while (marker && world->time.time < end) Step();
        return marker ? std::string("(no load)") : world->sceneName();
    }
    InputManager* Manager() { return world->FindObjectOfType<InputManager>(); }
};

}  // namespace

TEST_F(GameOver, WithNoLevelListAnyActionRestartsTheRunningScene) {
    Start();
    EXPECT_EQ(Prompt(), "Press any key to restart");
    Manager()->OnTouchScreenInputEvent("Punch", BUTTONSTATE::PRESS);
    EXPECT_TRUE(screen->restartInProgress);
    EXPECT_EQ(Clicks(), 1u);
    EXPECT_EQ(AfterLoad(), "Level");
    EXPECT_EQ(GlobalGameSettings::currentLevelId, 0);
}

// A lost level is played again: levels open one by one as they are won, so a defeat never
// goes on to the next level, whatever the list holds.
TEST_F(GameOver, WithALevelListADefeatStillRestartsTheLevel) {
    struct Case {
        int levels, current;
        const char* prompt;
        const char* scene;
        int idAfter;
    } cases[] = {
        {3, 0, "Press any key to restart", "Level", 0},
        {3, 1, "Press any key to restart", "Level", 1},
        {3, 2, "Press any key to restart", "Level", 2},
        {1, 0, "Press any key to restart", "Level", 0},
        {3, 7, "Press any key to restart", "Level", 7},  // not a position of the list
    };
    for (const Case& c : cases) {
        SetLevels(c.levels, c.current);
        Start();
        EXPECT_EQ(Prompt(), c.prompt) << c.levels << "/" << c.current;
        screen->skip();
        EXPECT_EQ(AfterLoad(), c.scene) << c.levels << "/" << c.current;
        EXPECT_EQ(GlobalGameSettings::currentLevelId, c.idAfter);
    }
}

TEST_F(GameOver, ReleasesTouchesAndEveryKeyCount) {
    // The release is queued but not stepped, so the check after act sees the press alone; the
    // release waits for AfterLoad's first frame.
    auto key = [](KeyCode k) {
        return [k](GameOver& t) {
            t.world->GetSubsystem<Input>()->QueueKey(k, true);
            t.Step();
            t.world->GetSubsystem<Input>()->QueueKey(k, false);
        };
    };
    struct Case {
        const char* what;
        std::function<void(GameOver&)> act;
    } cases[] = {
        {"release of an action", [](GameOver& t) { t.Manager()->OnTouchScreenInputEvent("Jump", BUTTONSTATE::RELEASE); }},
        {"a touch anywhere", [](GameOver& t) {
             t.world->GetSubsystem<Input>()->QueuePointer(0, TouchPhase::Began, {5, 5});
             t.Step();
         }},
        {"a tap down and up within one frame", [](GameOver& t) {
             // Both phases are queued before the one Step, so the screen has to notice the touch
             // beginning, not a finger still held.
             t.world->GetSubsystem<Input>()->QueuePointer(0, TouchPhase::Began, {5, 5});
             t.world->GetSubsystem<Input>()->QueuePointer(0, TouchPhase::Ended, {5, 5});
             t.Step();
         }},
        // On a desktop the keys play the on-screen controls, which this screen hides: the
        // screen itself must take them.
        {"Return", key(KeyCode::Return)},
        {"A", key(KeyCode::A)},
        {"Space", key(KeyCode::Space)},
        {"Escape", key(KeyCode::Escape)},
        {"J", key(KeyCode::J)},
        {"a controller button", key(KeyCode::JoystickB)},
    };
    for (const Case& c : cases) {
        Start();
        c.act(*this);
        EXPECT_TRUE(screen->restartInProgress) << c.what;
        EXPECT_EQ(AfterLoad(), "Level") << c.what;
    }
}

TEST_F(GameOver, TwoChoicesGiveOneSoundOneFlickerAndOneLoad) {
    SetLevels(3, 0);
    Start();
    screen->skip();
    // Ten frames are about 0.17 s, well before the load, so the second and third choices reach a
    // screen that is already restarting.
    Step(10);
    Manager()->OnTouchScreenInputEvent("Kick", BUTTONSTATE::PRESS);
    screen->skip();
    EXPECT_EQ(Clicks(), 1u);
    EXPECT_EQ(GlobalGameSettings::currentLevelId, 0);
    EXPECT_EQ(AfterLoad(), "Level");
}

TEST_F(GameOver, TheButtonLabelFlickersThenStaysShown) {
    Start();
    Text* label = Find("GameOver/Button/Label")->GetComponent<Text>();
    screen->skip();
    int hidden = 0, shown = 0;
    // 50 frames are about 0.83 s and label must live through them, so the load has to come later;
    // the 0.3 s after the loop bring the total to about 1.13 s, past the load.
    for (int i = 0; i < 50; ++i) {
        Step();
        (label->enabled() ? shown : hidden)++;
    }
    EXPECT_GT(hidden, 5);
    EXPECT_GT(shown, 5);
    StepSeconds(0.3f);
    // The scene has been replaced by now: check the rule on a fresh flicker instead.
    auto* flicker = world->CreateGameObject("B")->AddComponent<ButtonFlicker>();
    auto* text = world->CreateGameObject("T")->AddComponent<Text>();
    flicker->buttonText = text;
    flicker->flickerDuration = 0.2f;
    flicker->StartButtonFlicker();
    StepSeconds(0.3f);
    EXPECT_TRUE(text->enabled());
    // The 0.2 s flicker is over by now. Hiding the text by hand shows that switching off the
    // flicker's object turns the label back on even with none running.
    text->SetEnabled(false);
    flicker->gameObject().SetActive(false);
    EXPECT_TRUE(text->enabled());
}

TEST_F(GameOver, ThePromptPulsesThroughTheGradient) {
    Start();
    Step(7);
    Text* prompt = Find("GameOver/Prompt")->GetComponent<Text>();
    // PingPong climbs from 0 to 1 and back. With a clock starting at zero, Start's frame and these
    // seven make 8/60 s, so p is about 0.467 and the colour is red 0.533, blue 0.467.
    float p = Mathf::PingPong(world->time.time * 3.5f, 1.0f);
    EXPECT_NEAR(prompt->color.r, 1 - p, 1e-4f);
    EXPECT_NEAR(prompt->color.b, p, 1e-4f);
}

TEST_F(GameOver, WithoutASubtextItSaysSoAndStillWorks) {
    Start(false);
    // Logged on activation, since no frame has run yet with the screen shown.
    EXPECT_EQ(log.Count("no subtext assigned"), 1);
    screen->skip();
    EXPECT_EQ(AfterLoad(), "Level");
}

TEST_F(GameOver, AHiddenScreenNoLongerListens) {
    Start();
    Find("GameOver")->SetActive(false);
    Manager()->OnTouchScreenInputEvent("Punch", BUTTONSTATE::PRESS);
    EXPECT_FALSE(screen->restartInProgress);
    // The list is class-wide, so a listener left in it could outlive the scene and be called on a
    // destroyed screen.
    EXPECT_EQ(InputManager::onInputEvent.size(), 0u);
}
