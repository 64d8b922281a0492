#include <gtest/gtest.h>

#include "../support/HeadlessScript.h"
#include "platform/core/ClassWide.h"
#include "platform/data/Resources.h"

using namespace engine;
using enginetest::Json;

namespace {

// The red-light field played headless with the keyboard, through the same desktop keys,
// on-screen stick and input events as a person at the window. The clock starts with PLAY (tapped
// at 1 s): the first red comes at 6 s, the next green at 21 s.
struct RedLightRun : enginetest::ScriptedRunTest {
    RedLightRun() : ScriptedRunTest("redlight") {}
    std::string script;

    void Line(const std::string& l) { script += l + "\n"; }
    void Key(float at, const char* state) {
        Line(R"({"at": )" + std::to_string(at) + R"(, "cmd": "key", "key": "UpArrow", "state": ")" + state + R"("})");
    }
    void DumpAt(float at) {
        Line(R"({"at": )" + std::to_string(at) +
             R"(, "cmd": "dump", "objects": ["Player", "Doll"], "components": ["UIJoystick"],)"
             R"( "prefs": ["redgreen3", "PlayerDeath", "Death", "Player"]})");
    }
    std::vector<Json> Run() { return run.Run("RedLightField", script); }
};

float Z(const Json& d) { return enginetest::PositionIn(d, "Player").z; }
int Pref(const Json& d, const char* key) { return d["prefs"][key].get<int>(); }
using enginetest::Shows;

}  // namespace

TEST_F(RedLightRun, RunOnGreenStandOnRedAndReachTheFinish) {
    Line(R"({"at": 1.0, "cmd": "tap", "object": "UI/FarstScren/Play"})");
    // Each run goes on for half a second into the red: the knob is back at the centre long
    // before the grace runs out.
    Key(1.1f, "down");
    DumpAt(5.9f);  // 0 running on the opening's green
    Key(6.5f, "up");
    DumpAt(10.0f);  // 1 standing through the red, well past the grace
    DumpAt(20.9f);  // 2 still standing at the red's end
    Key(21.1f, "down");
    Key(26.5f, "up");
    DumpAt(40.9f);  // 3 standing through the second red
    Key(41.1f, "down");
    DumpAt(47.5f);  // 4 at the finish, the win shown
    // Return answers the win screen as on a fighting level's: NEXT LEVEL pays and moves on.
    Line(R"({"at": 47.9, "cmd": "dump", "prefs": ["Num", "cash"]})");  // 5
    Line(R"({"at": 48.0, "cmd": "key", "key": "Return"})");
    Line(R"({"at": 49.5, "cmd": "dump", "prefs": ["Num", "cash"]})");  // 6
    Line(R"({"at": 49.6, "cmd": "quit"})");
    std::vector<Json> d = Run();
    ASSERT_EQ(d.size(), 7u);
    EXPECT_EQ(Pref(d[6], "Num"), Pref(d[5], "Num") + 1);
    EXPECT_GT(Pref(d[6], "cash"), Pref(d[5], "cash"));
    EXPECT_FALSE(Shows(d[6], "SURVIVED!"));
    EXPECT_LT(Z(d[0]), -10.0f);
    EXPECT_EQ(Pref(d[0], "redgreen3"), 1);
    EXPECT_NEAR(Z(d[2]), Z(d[1]), 0.01f) << "the player stood on red";
    for (int i : {1, 2, 3}) {
        EXPECT_EQ(Pref(d[i], "redgreen3"), 3) << i;
        EXPECT_EQ(Pref(d[i], "PlayerDeath"), 0) << i;
    }
    EXPECT_LT(Z(d[3]), Z(d[2]) - 15.0f) << "it ran on the second green";
    EXPECT_TRUE(Shows(d[4], "SURVIVED!"));
    EXPECT_FALSE(Shows(d[4], "ELIMINATED"));
    EXPECT_LT(Z(d[4]), -43.5f);  // touching the finish line's trigger
    EXPECT_EQ(Pref(d[4], "PlayerDeath"), 0);
    EXPECT_EQ(Pref(d[4], "Player"), 0);
}

// END is put away in this level; its keys open the pause panel instead, whose Escape resumes.
TEST_F(RedLightRun, EscapeAndBackOpenThePausePanel) {
    Line(R"({"at": 1.0, "cmd": "tap", "object": "UI/FarstScren/Play"})");
    Line(R"({"at": 2.0, "cmd": "key", "key": "Escape"})");
    Line(R"({"at": 2.5, "cmd": "dump"})");
    Line(R"({"at": 3.0, "cmd": "key", "key": "Escape"})");
    Line(R"({"at": 3.5, "cmd": "dump"})");
    Line(R"({"at": 4.0, "cmd": "key", "key": "JoystickBack"})");
    Line(R"({"at": 4.5, "cmd": "dump"})");
    Line(R"({"at": 4.6, "cmd": "quit"})");
    std::vector<Json> d = Run();
    ASSERT_EQ(d.size(), 3u);
    const bool paused[] = {true, false, true};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Shows(d[i], "PAUSED"), paused[i]) << i;
        EXPECT_EQ(d[i]["timeScale"].get<double>(), paused[i] ? 0.0 : 1.0) << i;
    }
}

TEST_F(RedLightRun, MovingOnRedIsShotAfterTheGrace) {
    Line(R"({"at": 1.0, "cmd": "tap", "object": "UI/FarstScren/Play"})");
    Key(1.1f, "down");
    DumpAt(7.9f);  // 0 red for 1.9 s, still running
    DumpAt(8.4f);  // 1 shot
    DumpAt(9.4f);  // 2 stopped where it was shot
    DumpAt(11.0f); // 3 the round is over
    Key(11.0f, "up");
    Line(R"({"at": 11.5, "cmd": "tap", "object": "Round Screens/Eliminated/Panel/Restart"})");
    DumpAt(14.0f); // 4 a fresh round
    Line(R"({"at": 14.1, "cmd": "quit"})");
    std::vector<Json> d = Run();
    ASSERT_EQ(d.size(), 5u);
    EXPECT_EQ(Pref(d[0], "redgreen3"), 3);
    EXPECT_EQ(Pref(d[0], "PlayerDeath"), 0);
    EXPECT_EQ(Pref(d[1], "PlayerDeath"), 500);
    EXPECT_LT(Z(d[1]), Z(d[0]) - 0.5f) << "it kept running until the grace ran out";
    EXPECT_NEAR(Z(d[2]), Z(d[1]), 0.3f);
    EXPECT_TRUE(Shows(d[3], "ELIMINATED"));
    EXPECT_TRUE(Shows(d[3], "you moved on red"));
    EXPECT_FALSE(Shows(d[3], "SURVIVED!"));
    // Restarting runs the clock from the top: every light key back at its start value.
    EXPECT_EQ(d[4]["scene"], "RedLightField");
    EXPECT_EQ(Pref(d[4], "redgreen3"), 1);
    EXPECT_EQ(Pref(d[4], "PlayerDeath"), 0);
    EXPECT_EQ(Pref(d[4], "Death"), 0);
    EXPECT_NEAR(Z(d[4]), 0.6f, 0.1f);
}

// The field tells each light in words as the round goes: GREEN LIGHT once PLAY has faded in, RED
// LIGHT at the first red, nothing behind the first screen, between changes, or once the player
// has been shot for running on.
TEST_F(RedLightRun, TheBannerTellsTheLightUntilThePlayerIsShot) {
    struct Moment {
        float at;
        const char* words;  // nullptr: no banner
    } moments[] = {{0.8f, nullptr}, {1.15f, nullptr}, {1.9f, "GREEN LIGHT"}, {3.8f, nullptr}, {6.3f, "RED LIGHT"}, {7.9f, nullptr}, {8.6f, nullptr}};
    Line(R"({"at": 1.0, "cmd": "tap", "object": "UI/FarstScren/Play"})");
    Key(1.1f, "down");
    for (const Moment& m : moments) Line(R"({"at": )" + std::to_string(m.at) + R"(, "cmd": "dump", "prefs": ["PlayerDeath"]})");
    Line(R"({"at": 8.7, "cmd": "quit"})");
    std::vector<Json> d = Run();
    ASSERT_EQ(d.size(), std::size(moments));
    for (size_t i = 0; i < d.size(); ++i) {
        SCOPED_TRACE(moments[i].at);
        for (const char* words : {"GREEN LIGHT", "RED LIGHT"})
            EXPECT_EQ(Shows(d[i], words), moments[i].words && std::string(words) == moments[i].words) << words;
    }
    EXPECT_EQ(Pref(d.back(), "PlayerDeath"), 500) << "shot before the last look";
}

// The first fighting level names this field as its next level: the first screen's NEXT LEVEL
// button (the wave system's nextlevel) goes there.
// Level 3 of the list, open once level 2 is won: the map's third stop leads here.
TEST_F(RedLightRun, TheLevelMapLeadsHereOnceLevelTwoIsWon) {
    Line(R"({"at": 0.0, "cmd": "set_pref", "key": "LevelReached", "value": 3})");
    Line(R"({"at": 1.2, "cmd": "tap", "object": "UI/FarstScren/Menu/Map"})");
    Line(R"({"at": 2.2, "cmd": "tap", "object": "UI/LevelMap/Viewport/Content/Level 3"})");
    Line(R"({"at": 4.0, "cmd": "dump", "prefs": ["redgreen3", "Num"], "objects": ["Clock"]})");
    Line(R"({"at": 4.1, "cmd": "quit"})");
    std::vector<Json> d = run.Run("LEVEL 1", script);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]["scene"], "RedLightField");
    EXPECT_NE(enginetest::ObjectIn(d[0], "Clock"), nullptr);
    EXPECT_EQ(d[0]["prefs"]["Num"], 3);
}
