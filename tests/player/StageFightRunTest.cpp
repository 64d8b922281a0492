#include <gtest/gtest.h>

#include "../frame/GameFixture.h"
#include "../support/HeadlessScript.h"

using namespace engine;
using enginetest::Json;

namespace {

// The Stage's training ground played headless with the keyboard: a punch combo on the dummy,
// the bat picked up and swung at the dummy until it breaks, the crate smashed and the meal inside eaten.
struct StageFight : enginetest::ScriptedRunTest {
    StageFight() : ScriptedRunTest("stage-fight") {}
};

Json FieldsOf(const Json& dump, const std::string& path, const std::string& type) {
    if (const Json* f = enginetest::FieldsIn(dump, path, type)) return *f;
    ADD_FAILURE() << "no " << type << " on " << path << " at " << dump["time"];
    return Json::object();
}
bool Has(const Json& dump, const std::string& path) { return enginetest::ObjectIn(dump, path) != nullptr; }
const std::string kHand = "Player/Model/Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand/";

}  // namespace

TEST_F(StageFight, ComboOnTheDummyBatUntilItBreaksCrateAndItsMeal) {
    std::string s;
    auto line = [&](const std::string& l) { s += l + "\n"; };
    auto key = [&](double at, const char* k, const char* state) {
        line(R"({"at": )" + std::to_string(at) + R"(, "cmd": "key", "key": ")" + k + R"(", "state": ")" + state +
             "\"}");
    };
    auto dump = [&](double at) {
        line(
            R"({"at": )" + std::to_string(at) +
            R"(, "cmd": "dump", "objects": true, "components": ["UnitState", "PlayerCombat", "TrainingDummy", "HealthSystem"]})");
    };
    line(R"({"at": 1.5, "cmd": "tap", "object": "UI/FarstScren/Play"})");
    key(2.0, "UpArrow", "down");  // into the street, level with the dummy
    key(2.8, "UpArrow", "up");
    key(3.5, "RightArrow", "down");  // up to it
    key(4.0, "RightArrow", "up");
    key(4.2, "J", "press");  // jab, buffered cross, buffered finisher
    key(4.35, "J", "press");
    key(4.6, "J", "press");
    dump(5.3);                      // 0: the combo has landed
    key(5.5, "LeftArrow", "down");  // back to the bat lying behind
    key(6.0, "LeftArrow", "up");
    dump(6.4);                       // 1: at the bat
    key(6.5, "J", "press");          // pick it up
    dump(7.0);                       // 2: in hand
    key(7.2, "RightArrow", "down");  // back to the dummy, which the finisher pushed away
    key(8.0, "RightArrow", "up");
    key(8.2, "J", "press");  // three swings wear it out
    key(8.8, "J", "press");
    key(9.4, "J", "press");
    dump(10.2);  // 3: broken
    line(R"({"at": 10.3, "cmd": "call", "object": "Player", "op": "SubstractHealth", "arg": 8})");
    key(10.4, "DownArrow", "down");   // across the street, level with the crate...
    key(11.75, "DownArrow", "up");
    key(13.5, "RightArrow", "down");  // ...and along, past the steps, into it
    key(21.5, "RightArrow", "up");
    key(21.7, "J", "press");          // smash it
    dump(22.0);                       // 4: broken open, the meal thrown up
    key(23.7, "RightArrow", "down");  // walk over the meal where it landed
    key(24.5, "RightArrow", "up");
    dump(24.7);  // 5: eaten
    line(R"({"at": 24.8, "cmd": "quit"})");
    std::vector<Json> d = run.Run("Stage", s);
    ASSERT_EQ(d.size(), 6u);

    // Three blows on the dummy, chained, counted on the HUD.
    EXPECT_EQ(FieldsOf(d[0], "Training Ground/Training Dummy", "TrainingDummy")["hitsTaken"], 3);
    EXPECT_EQ(FieldsOf(d[0], "Player", "PlayerCombat")["comboHits"], 3);
    EXPECT_TRUE(enginetest::Shows(d[0], "3 HITS"));

    // The bat is offered, then carried in the hand, its pickup gone.
    EXPECT_EQ(FieldsOf(d[1], "Player", "PlayerCombat")["itemInRange"], Json({{"ref", "Training Ground/Bat"}}));
    EXPECT_FALSE(Has(d[2], "Training Ground/Bat"));
    EXPECT_TRUE(Has(d[2], kHand + "BatHand"));
    EXPECT_FALSE(enginetest::Shows(d[2], "3 HITS"));  // the chain broke long ago

    // Worn out after three swings (the dummy, pushed back by each blow, takes the first ones):
    // gone from the hand, its pieces on the street.
    EXPECT_GT(FieldsOf(d[3], "Training Ground/Training Dummy", "TrainingDummy")["hitsTaken"].get<int>(), 3);
    EXPECT_FALSE(Has(d[3], kHand + "BatHand"));
    EXPECT_TRUE(Has(d[3], "BatBroken"));
    EXPECT_EQ(FieldsOf(d[3], "Player", "UnitState")["currentState"], "IDLE");

    // The crate breaks open and throws out a meal, which heals the hurt player.
    EXPECT_FALSE(Has(d[4], "Training Ground/Crate"));
    EXPECT_TRUE(Has(d[4], "CrateBroken"));
    EXPECT_TRUE(Has(d[4], "HealthPickup"));
    EXPECT_EQ(FieldsOf(d[4], "Player", "HealthSystem")["CurrentHp"], 12);
    EXPECT_FALSE(Has(d[5], "HealthPickup"));
    EXPECT_EQ(FieldsOf(d[5], "Player", "HealthSystem")["CurrentHp"], 18);
}
