// The whole way from coins to a fighter in a level, as a player takes it: the Showroom scene
// opens the shop, a character is bought and equipped, the stage is played with it, and after a
// restart of the game it is still the one that fights.
#include <gtest/gtest.h>

#include "../support/HeadlessScript.h"
#include "platform/data/Resources.h"

using enginetest::Json;

namespace {

const Json* ComponentIn(const Json& dump, const std::string& path, const std::string& type) {
    for (const Json& c : dump["components"])
        if (c["path"] == path && c["type"] == type) return &c;
    return nullptr;
}

bool ShowsText(const Json& dump, const std::string& text) {
    for (const Json& t : dump["ui"])
        if (t == text) return true;
    return false;
}

// TANK waits for level 4 and 11000 coins; bought and equipped, it fights in the game's furthest
// level, and on the Stage after a restart.
TEST(ShowroomRun, ABoughtAndEquippedCharacterFightsOnTheStageAndAfterARestart) {
    engine::Resources::SetRoot(std::string(FB_SOURCE_DIR) + "/assets");
    enginetest::HeadlessScript run("showroom");
    const std::string script = R"(
{"at": 0, "cmd": "set_pref", "key": "cash", "value": 5738}
{"at": 0, "cmd": "set_pref", "key": "Best", "value": 12000}
{"at": 0, "cmd": "set_pref", "key": "Best2", "value": 12000}
{"at": 0, "cmd": "set_pref", "key": "LevelReached", "value": 4}
{"at": 1.0, "cmd": "tap", "object": "UI/FarstScren/OpenShop"}
{"at": 2.0, "cmd": "dump", "prefs": ["Alock4", "Alock5"]}
{"at": 2.1, "cmd": "tap", "object": "UI/Shop/Panel/Card3/Buy"}
{"at": 2.2, "cmd": "tap", "object": "UI/Shop/Panel/Card3/Buy"}
{"at": 2.3, "cmd": "tap", "object": "UI/Shop/Panel/Card3/Owned/Equip"}
{"at": 2.4, "cmd": "dump", "prefs": ["Best", "Best2", "Selected4", "EquippedCharacter"], "objects": ["UI/Shop/Panel/Card3"]}
{"at": 2.5, "cmd": "tap", "object": "UI/Shop/Panel/Close"}
{"at": 3.5, "cmd": "tap", "object": "UI/FarstScren/Play"}
{"at": 5.0, "cmd": "dump", "components": ["HumanoidLook", "HealthSystem"], "objects": ["Player"]}
{"at": 5.1, "cmd": "quit"}
)";
    std::vector<Json> dumps = run.Run("Showroom", script);
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(dumps[0]["prefs"]["Alock4"], 4);  // 12000 reaches slot 4's price, not slot 5's
    EXPECT_EQ(dumps[0]["prefs"]["Alock5"], 0);
    EXPECT_TRUE(ShowsText(dumps[0], "12000")) << "the spendable balance is shown in the shop";

    const Json& bought = dumps[1];
    EXPECT_EQ(bought["prefs"]["Best"], 1000);  // charged once for two taps
    EXPECT_EQ(bought["prefs"]["Best2"], 1000);
    EXPECT_EQ(bought["prefs"]["Selected4"], 4);
    EXPECT_EQ(bought["prefs"]["EquippedCharacter"], 3);
    EXPECT_TRUE(ShowsText(bought, "EQUIPPED"));
    EXPECT_TRUE(ShowsText(bought, "1000"));
    EXPECT_EQ(enginetest::ObjectIn(bought, "UI/Shop/Panel/Card3/Buy")->at("active"), false);

    const Json& stage = dumps[2];
    EXPECT_EQ(stage["scene"], "Rooftops");  // BACK TO THE GAME: the furthest level open, level 4
    const Json* look = ComponentIn(stage, "Player/Model", "HumanoidLook");
    ASSERT_NE(look, nullptr);
    EXPECT_EQ((*look)["fields"]["hairStyle"], "Buzz");
    EXPECT_EQ((*look)["fields"]["shorts"], true);
    const Json* health = ComponentIn(stage, "Player", "HealthSystem");
    ASSERT_NE(health, nullptr);
    EXPECT_EQ((*health)["fields"]["PlayerName"], "TANK");

    // A new run of the game straight into the stage: the saved choice still holds.
    dumps = run.Run("Stage", R"({"at": 0.2, "cmd": "dump", "components": ["HumanoidLook"], "objects": ["Player"]})");
    ASSERT_EQ(dumps.size(), 1u);
    look = ComponentIn(dumps[0], "Player/Model", "HumanoidLook");
    ASSERT_NE(look, nullptr);
    EXPECT_EQ((*look)["fields"]["hairStyle"], "Buzz");
}

}  // namespace
