// The menus of the level UI as a player uses them, headless through scripts: the links and the
// quit button reach the services' stand-ins, a coin pack waits for the store, and the sound
// switch holds across a restart of the program.
#include <gtest/gtest.h>

#include "../support/HeadlessScript.h"
#include "platform/data/Resources.h"

using enginetest::Json;

namespace {

// Entries are compared whole, so "Level 1" does not match a label reading "Level 10".
bool Shows(const Json& dump, const std::string& text) {
    for (const Json& t : dump["ui"])
        if (t == text) return true;
    return false;
}

// A path that is absent from the dump counts as inactive, so an EXPECT_FALSE alone would also pass
// for a misspelt path. The sound test guards against this by expecting the sibling button to be
// active in the same dump.
bool ActiveIn(const Json& dump, const std::string& path) {
    const Json* o = enginetest::ObjectIn(dump, path);
    return o && (*o)["active"].get<bool>();
}

// The asset root is set before the body starts its first run. `run` lives as long as one test, so
// two Run calls in the same body share what the program stored, which the restart test relies on.
struct MenusRun : ::testing::Test {
    void SetUp() override { engine::Resources::SetRoot(std::string(FB_SOURCE_DIR) + "/assets"); }
    enginetest::HeadlessScript run{"menus-run"};
};

// `hold_quit` has to come first: the tap on Quit is then counted and the script still reaches its
// second dump. The first dump is taken before that tap and the second after it, so the counter
// must read 0 and then 1.
TEST_F(MenusRun, LinksOpenTheBuildsAddressesAndQuitReachesTheApp) {
    std::vector<Json> dumps = run.Run("Stage", R"(
{"at": 0, "cmd": "hold_quit"}
{"at": 0.8, "cmd": "tap", "object": "UI/FarstScren/Links/MoreGames"}
{"at": 0.9, "cmd": "tap", "object": "UI/FarstScren/Links/Rate"}
{"at": 1.0, "cmd": "tap", "object": "UI/FarstScren/Links/Privacy"}
{"at": 1.1, "cmd": "dump"}
{"at": 1.2, "cmd": "tap", "object": "UI/FarstScren/Menu/Settings"}
{"at": 2.0, "cmd": "tap", "object": "UI/SETTINGS/Panel/Quit"}
{"at": 2.1, "cmd": "dump"}
{"at": 2.2, "cmd": "quit"}
)");
    // This is an assertion that stops the test, because the lines below index into the vector.
    ASSERT_EQ(dumps.size(), 2u);
    const Json& app = dumps[0]["services"]["app"];
    // The comparison covers the order as well: the addresses must appear in the order of the three
    // taps.
    EXPECT_EQ(app["opened"], Json::parse(R"(["https://freezebrawl.example.com/games",
        "https://freezebrawl.example.com/review", "https://freezebrawl.example.com/privacy"])"));
    EXPECT_TRUE(app["refused"].empty());
    EXPECT_EQ(dumps[0]["services"]["app"]["quitRequests"], 0);
    EXPECT_EQ(dumps[1]["services"]["app"]["quitRequests"], 1);
}

// Both balances start at 40, so a payment shows as 40 + 1000 = 1040, and one that replaced the
// balance would show as 1000. The dump at 0.9 falls between tap and reply and must still read 40.
TEST_F(MenusRun, ACoinPackWaitsForTheStoreAndThenPaysBothBalances) {
    std::vector<Json> dumps = run.Run("Stage", R"(
{"at": 0, "cmd": "set_pref", "key": "Best", "value": 40}
{"at": 0, "cmd": "set_pref", "key": "Best2", "value": 40}
{"at": 0.8, "cmd": "tap", "object": "UI/FarstScren/Menu/Pack"}
{"at": 0.9, "cmd": "dump", "prefs": ["Best", "Best2"]}
{"at": 1.0, "cmd": "purchase_reply", "ok": true}
{"at": 1.1, "cmd": "dump", "prefs": ["Best", "Best2", "cash"]}
{"at": 1.2, "cmd": "tap", "object": "UI/FarstScren/Menu/Pack"}
{"at": 1.3, "cmd": "purchase_reply", "ok": false}
{"at": 1.4, "cmd": "purchase_reply"}
{"at": 1.5, "cmd": "dump", "prefs": ["Best"]}
{"at": 1.6, "cmd": "quit"}
)");
    ASSERT_EQ(dumps.size(), 3u);
    const Json& waiting = dumps[0]["services"]["purchases"]["waiting"];
    EXPECT_EQ(dumps[0]["services"]["purchases"]["backend"], "recording");
    EXPECT_EQ(waiting["product"], "coins_1000");
    EXPECT_EQ(dumps[0]["prefs"]["Best"], 40);
    EXPECT_EQ(dumps[1]["prefs"]["Best"], 1040);
    EXPECT_EQ(dumps[1]["prefs"]["Best2"], 1040);
    // The pack pays into the two balances only; the level coins under "cash" stay untouched.
    EXPECT_EQ(dumps[1]["prefs"]["cash"], 0);
    EXPECT_TRUE(dumps[1]["services"]["purchases"]["waiting"].is_null());
    // Cancelled: nothing paid; the answer after it finds nothing waiting.
    EXPECT_EQ(dumps[2]["prefs"]["Best"], 1040);
    const Json& finished = dumps[2]["services"]["purchases"]["finished"];
    // Three replies were sent but only two purchases finished, one paid and one cancelled. The
    // reply at 1.4 must not add a third entry.
    ASSERT_EQ(finished.size(), 2u);
    EXPECT_EQ(finished[1]["reason"], "cancelled");
    // The stray reply is looked for in the log as part of a line, so text before or after the
    // phrase does not matter.
    bool toldNoneWaits = false;
    for (const Json& line : dumps[2]["log"])
        toldNoneWaits |= line.get<std::string>().find("no purchase is waiting") != std::string::npos;
    EXPECT_TRUE(toldNoneWaits);
}

// The two runs form one sequence: the first changes the settings and quits, the second only opens
// the panel and reads them back. Neither the switch nor the volume is set again in the second
// script, so what it reports was stored.
TEST_F(MenusRun, TheSoundSwitchAndTheLevelsSurviveARestartOfTheProgram) {
    std::vector<Json> dumps = run.Run("Stage", R"(
{"at": 0.8, "cmd": "tap", "object": "UI/FarstScren/Menu/Settings"}
{"at": 1.6, "cmd": "tap", "object": "UI/SETTINGS/Panel/SoundOff"}
{"at": 1.7, "cmd": "call", "object": "UI/SETTINGS", "component": "SettingsPanel", "op": "MusicVolume", "arg": 0.4}
{"at": 1.8, "cmd": "dump", "prefs": ["SoundOff", "MusicLevel"], "objects": ["UI/SETTINGS/Panel"]}
{"at": 1.9, "cmd": "quit"}
)");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["prefs"]["SoundOff"], 1);
    // The level is stored as a whole percentage, so the 0.4 passed to MusicVolume becomes 40.
    EXPECT_EQ(dumps[0]["prefs"]["MusicLevel"], 40);
    // The visible button names what a press would do, so SoundOn is the active one while the sound
    // is off.
    EXPECT_TRUE(ActiveIn(dumps[0], "UI/SETTINGS/Panel/SoundOn"));
    EXPECT_FALSE(ActiveIn(dumps[0], "UI/SETTINGS/Panel/SoundOff"));

    // A new run of the program: the button offers to turn sound on, and the audio player's music
    // factor is the chosen level.
    dumps = run.Run("Stage", R"(
{"at": 0.8, "cmd": "tap", "object": "UI/FarstScren/Menu/Settings"}
{"at": 1.6, "cmd": "dump", "prefs": ["SoundOff"], "objects": ["UI/SETTINGS/Panel"], "components": ["AudioPlayer"]}
{"at": 1.7, "cmd": "quit"}
)");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["prefs"]["SoundOff"], 1);
    EXPECT_TRUE(ActiveIn(dumps[0], "UI/SETTINGS/Panel/SoundOn"));
    EXPECT_FALSE(ActiveIn(dumps[0], "UI/SETTINGS/Panel/SoundOff"));
    ASSERT_FALSE(dumps[0]["components"].empty());
    // The stored 40 comes back as 0.4; the tolerance absorbs the rounding between the percentage,
    // the float and the JSON number.
    EXPECT_NEAR(dumps[0]["components"][0]["fields"]["musicVolume"].get<float>(), 0.4f, 1e-5f);
    EXPECT_TRUE(Shows(dumps[0], "SETTINGS"));
}

// With an empty scene name the program takes its own start-up path, which must end in "LEVEL 1".
// Accept is tapped before Settings because the consent panel lies over the first screen. Showing
// the panel again must not withdraw the answer: ConsentAccepted is still 1 while the panel is
// active.
TEST_F(MenusRun, TheGameStartsOnLevelOneUnderTheConsentPanelWhichSettingsShowAgain) {
    std::vector<Json> dumps = run.Run("", R"(
{"at": 0.8, "cmd": "dump", "objects": ["Consent/Panel"]}
{"at": 0.9, "cmd": "tap", "object": "Consent/Panel/Card/Accept"}
{"at": 1.0, "cmd": "tap", "object": "UI/FarstScren/Menu/Settings"}
{"at": 1.8, "cmd": "tap", "object": "UI/SETTINGS/Panel/Privacy"}
{"at": 1.9, "cmd": "dump", "prefs": ["ConsentAccepted", "Num"], "objects": ["Consent/Panel"]}
{"at": 2.0, "cmd": "quit"}
)");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["scene"], "LEVEL 1");
    EXPECT_TRUE(ActiveIn(dumps[0], "Consent/Panel"));
    EXPECT_TRUE(Shows(dumps[0], "Level 1"));
    EXPECT_EQ(dumps[1]["prefs"]["ConsentAccepted"], 1);
    EXPECT_EQ(dumps[1]["prefs"]["Num"], 1);
    EXPECT_TRUE(ActiveIn(dumps[1], "Consent/Panel")) << "shown again from the settings";
}

}  // namespace
