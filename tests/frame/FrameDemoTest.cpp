#include <gtest/gtest.h>

#include "../support/HeadlessScript.h"
#include "GameFixture.h"

using namespace engine;
using enginetest::Json;

namespace {

// The demo scene played headless through an automation script, as a bug report would.
struct FrameDemo : enginetest::ScriptedRunTest {
    FrameDemo() : ScriptedRunTest("demo") {}
    std::vector<Json> Run(const std::string& script) { return run.Run("Frame", script); }
};

using enginetest::FieldsIn;
using enginetest::ObjectIn;
bool Active(const Json& dump, const std::string& path) {
    const Json* o = ObjectIn(dump, path);
    return o && (*o)["active"].get<bool>();
}
using enginetest::Shows;

const char* const kScreens = R"(["UI/FarstScren", "UI/HUD", "UI/TouchScreenControls", "UI/GameOver", "UI/Fader", "Music", "Hero", "GameCamera"])";

}  // namespace

TEST_F(FrameDemo, PlayHudJoystickRestartThroughAScript) {
    std::string s = std::string() +
        R"({"at": 0.5, "cmd": "dump", "objects": )" + kScreens + R"(, "components": ["Image", "AudioSource"]})" "\n"
        R"({"at": 1.1, "cmd": "dump", "objects": )" + kScreens + R"(, "components": ["AudioSource"]})" "\n"
        R"({"at": 1.5, "cmd": "tap", "object": "UI/FarstScren/Play"})" "\n"
        R"({"at": 2.5, "cmd": "dump", "objects": )" + kScreens + R"(, "components": ["Image"]})" "\n"
        R"({"at": 3.0, "cmd": "drag", "object": "UI/TouchScreenControls/Joystick", "by": [-100, 0]})" "\n"
        R"({"at": 4.0, "cmd": "dump", "objects": )" + kScreens + R"(, "components": ["UIJoystick"]})" "\n"
        R"({"at": 4.1, "cmd": "release", "object": "UI/TouchScreenControls/Joystick"})" "\n"
        R"({"at": 4.5, "cmd": "tap", "object": "UI/HUD/End"})" "\n"
        R"({"at": 4.6, "cmd": "tap", "object": "UI/HUD/LeaveRound/Panel/Card/Leave"})" "\n"
        R"({"at": 5.5, "cmd": "dump", "objects": )" + kScreens + R"(, "components": ["GameOverScrn"]})" "\n"
        R"({"at": 5.6, "cmd": "tap", "object": "UI/GameOver/Restart"})" "\n"
        R"({"at": 5.7, "cmd": "dump", "objects": false, "components": ["GameOverScrn"]})" "\n"
        R"({"at": 7.0, "cmd": "dump", "objects": )" + kScreens + "}\n"
        R"({"at": 7.1, "cmd": "quit"})" "\n";
    std::vector<Json> d = Run(s);
    ASSERT_EQ(d.size(), 7u);

    // 0.5 s: the start screen alone, the view fading in from black, no music yet.
    EXPECT_EQ(d[0]["scene"], "Frame");
    EXPECT_TRUE(Active(d[0], "UI/FarstScren"));
    EXPECT_FALSE(Active(d[0], "UI/HUD") || Active(d[0], "UI/TouchScreenControls") || Active(d[0], "UI/GameOver"));
    EXPECT_TRUE(Shows(d[0], "PLAY"));
    for (const Json& label : d[0]["ui"])  // no keyboard used: no keys named
        EXPECT_EQ(label.get<std::string>().find("Space jump"), std::string::npos) << label;
    const Json* fade = FieldsIn(d[0], "UI/Fader", "Image");
    ASSERT_NE(fade, nullptr);
    EXPECT_TRUE((*fade)["enabled"].get<bool>());
    float alpha = (*fade)["color"][3].get<float>();
    EXPECT_GT(alpha, 0.3f);
    EXPECT_LT(alpha, 0.9f);
    EXPECT_EQ(ObjectIn(d[0], "Music"), nullptr);

    // 1.1 s: the level music plays on its own looping object, the fade is over.
    ASSERT_TRUE(Active(d[1], "Music"));
    const Json* music = FieldsIn(d[1], "Music", "AudioSource");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ((*music)["clip"], "music_fight");
    EXPECT_TRUE((*music)["loop"].get<bool>());
    EXPECT_NEAR((*music)["volume"].get<float>(), 0.9f * 0.7f, 1e-5f);
    EXPECT_EQ((*music)["outputAudioMixerGroup"], "Music");

    // After PLAY: the HUD with the touch controls, and the fade of the show over.
    EXPECT_FALSE(Active(d[2], "UI/FarstScren"));
    EXPECT_TRUE(Active(d[2], "UI/HUD"));
    EXPECT_TRUE(Active(d[2], "UI/TouchScreenControls"));
    EXPECT_TRUE(Shows(d[2], "PUNCH"));
    EXPECT_FALSE((*FieldsIn(d[2], "UI/Fader", "Image"))["enabled"].get<bool>());

    // Dragging the stick to the left walks the hero to screen left (world +X), the camera behind.
    const Json* hero = ObjectIn(d[3], "Hero");
    const Json* camera = ObjectIn(d[3], "GameCamera");
    ASSERT_TRUE(hero && camera);
    float heroX = (*hero)["position"][0].get<float>(), cameraX = (*camera)["position"][0].get<float>();
    EXPECT_NEAR(heroX, 3.5f, 0.2f);  // a second at the walking speed
    EXPECT_GT(cameraX, 1.0f);
    EXPECT_LT(cameraX, heroX);
    EXPECT_NEAR((*camera)["position"][2].get<float>(), (*hero)["position"][2].get<float>() + 9.5f, 0.05f);
    EXPECT_FALSE((*FieldsIn(d[3], "UI/TouchScreenControls/Joystick", "UIJoystick"))["returnToStartPos"].get<bool>());

    // END shows the restart screen without the controls.
    EXPECT_TRUE(Active(d[4], "UI/GameOver"));
    EXPECT_FALSE(Active(d[4], "UI/HUD") || Active(d[4], "UI/TouchScreenControls"));
    EXPECT_TRUE(Shows(d[4], "Tap to restart"));  // played by touch: no keys named
    EXPECT_FALSE((*FieldsIn(d[4], "UI/GameOver", "GameOverScrn"))["restartInProgress"].get<bool>());
    EXPECT_TRUE((*FieldsIn(d[5], "UI/GameOver", "GameOverScrn"))["restartInProgress"].get<bool>());

    // The restart reloaded the scene: the start screen again, the hero back at the start.
    EXPECT_EQ(d[6]["scene"], "Frame");
    EXPECT_TRUE(Active(d[6], "UI/FarstScren"));
    EXPECT_FALSE(Active(d[6], "UI/GameOver"));
    EXPECT_FLOAT_EQ((*ObjectIn(d[6], "Hero"))["position"][0].get<float>(), 0);

    // Nothing of the frame complained on the way.
    for (const Json& dump : d)
        for (const Json& line : dump["log"]) {
            std::string l = line.get<std::string>();
            EXPECT_EQ(l.find("no sfx found"), std::string::npos) << l;
            EXPECT_EQ(l.find("no menu found"), std::string::npos) << l;
            EXPECT_EQ(l.find("Null ref found"), std::string::npos) << l;
            EXPECT_EQ(l.find("template"), std::string::npos) << l;
        }
}

TEST_F(FrameDemo, KeysPlayTheTouchControls) {
    std::string s = std::string() +
        R"({"at": 1.0, "cmd": "key", "key": "Return"})" "\n"
        R"({"at": 1.5, "cmd": "dump", "objects": )" + kScreens + "}\n"
        R"({"at": 1.9, "cmd": "key", "key": "A", "state": "down"})" "\n"
        R"({"at": 2.9, "cmd": "key", "key": "A", "state": "up"})" "\n"
        R"({"at": 3.0, "cmd": "dump", "objects": )" + kScreens + "}\n"
        R"({"at": 3.1, "cmd": "key", "key": "Escape"})" "\n"
        R"({"at": 3.2, "cmd": "dump", "objects": ["UI/HUD/LeaveRound/Panel", "UI/GameOver"]})" "\n"
        R"({"at": 3.3, "cmd": "key", "key": "RightArrow"})" "\n"
        R"({"at": 3.4, "cmd": "key", "key": "RightArrow"})" "\n"
        R"({"at": 3.5, "cmd": "key", "key": "Return"})" "\n"
        R"({"at": 4.0, "cmd": "dump", "objects": )" + kScreens + "}\n"
        R"({"at": 4.1, "cmd": "key", "key": "Space"})" "\n"
        R"({"at": 5.5, "cmd": "dump", "objects": )" + kScreens + "}\n"
        R"({"at": 5.6, "cmd": "quit"})" "\n";
    std::vector<Json> d = Run(s);
    ASSERT_EQ(d.size(), 5u);
    EXPECT_TRUE(Active(d[0], "UI/HUD"));  // Return pressed PLAY
    EXPECT_TRUE(Active(d[0], "UI/TouchScreenControls"));
    EXPECT_GT((*ObjectIn(d[1], "Hero"))["position"][0].get<float>(), 2.5f);  // A held the stick to the left
    // Escape asked first; the arrows showed the focus and moved it to LEAVE, Return left.
    EXPECT_TRUE(Active(d[2], "UI/HUD/LeaveRound/Panel"));
    EXPECT_FALSE(Active(d[2], "UI/GameOver"));
    EXPECT_TRUE(Active(d[3], "UI/GameOver"));
    EXPECT_TRUE(Shows(d[3], "Press any key to restart"));  // played with keys: the keys are named
    EXPECT_TRUE(Active(d[4], "UI/FarstScren"));  // Space (any key; its Jump button is hidden) restarted
    EXPECT_FLOAT_EQ((*ObjectIn(d[4], "Hero"))["position"][0].get<float>(), 0);
}

TEST_F(FrameDemo, ControlsWorkAsSoonAsTheHudShowsAndLetGoBehindTheRestartScreen) {
    // The stick taken 0.4 s after PLAY, while the view still clears: the hero walks at once.
    // Then END with the thumb still down: behind the restart screen the hero stands.
    std::string s = std::string() +
        R"({"at": 1.5, "cmd": "tap", "object": "UI/FarstScren/Play"})" "\n"
        R"({"at": 1.9, "cmd": "drag", "object": "UI/TouchScreenControls/Joystick", "by": [-100, 0]})" "\n"
        R"({"at": 2.5, "cmd": "dump", "objects": ["Hero"]})" "\n"
        R"({"at": 2.6, "cmd": "tap", "object": "UI/HUD/End"})" "\n"
        R"({"at": 2.65, "cmd": "tap", "object": "UI/HUD/LeaveRound/Panel/Card/Leave"})" "\n"
        R"({"at": 2.7, "cmd": "dump", "objects": ["Hero", "UI/GameOver"]})" "\n"
        R"({"at": 3.7, "cmd": "dump", "objects": ["Hero", "UI/GameOver"]})" "\n"
        R"({"at": 3.8, "cmd": "quit"})" "\n";
    std::vector<Json> d = Run(s);
    ASSERT_EQ(d.size(), 3u);
    EXPECT_GT((*ObjectIn(d[0], "Hero"))["position"][0].get<float>(), 1.5f);
    ASSERT_TRUE(Active(d[1], "UI/GameOver"));
    ASSERT_TRUE(Active(d[2], "UI/GameOver"));
    const float shown = (*ObjectIn(d[1], "Hero"))["position"][0].get<float>();
    EXPECT_NEAR((*ObjectIn(d[2], "Hero"))["position"][0].get<float>(), shown, 0.05f);

    // The same with the walking key held through Escape and the question.
    s = std::string() +
        R"({"at": 1.0, "cmd": "key", "key": "Return"})" "\n"
        R"({"at": 1.5, "cmd": "key", "key": "A", "state": "down"})" "\n"
        R"({"at": 2.5, "cmd": "key", "key": "Escape"})" "\n"
        R"({"at": 2.55, "cmd": "tap", "object": "UI/HUD/LeaveRound/Panel/Card/Leave"})" "\n"
        R"({"at": 2.7, "cmd": "dump", "objects": ["Hero", "UI/GameOver"]})" "\n"
        R"({"at": 3.7, "cmd": "dump", "objects": ["Hero", "UI/GameOver"]})" "\n"
        R"({"at": 3.8, "cmd": "quit"})" "\n";
    d = Run(s);
    ASSERT_EQ(d.size(), 2u);
    ASSERT_TRUE(Active(d[0], "UI/GameOver") && Active(d[1], "UI/GameOver"));
    EXPECT_GT((*ObjectIn(d[0], "Hero"))["position"][0].get<float>(), 1.0f);  // it did walk
    EXPECT_NEAR((*ObjectIn(d[1], "Hero"))["position"][0].get<float>(),
                (*ObjectIn(d[0], "Hero"))["position"][0].get<float>(), 0.05f);
}
